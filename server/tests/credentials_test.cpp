// The arguments of login read as the desktop reads them.
#include "auth/credentials.hpp"

#include <gtest/gtest.h>

namespace obrivo::server::auth {
namespace {

TEST(JsTrim, RemovesWhatJavaScriptTrims) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {
      {"  admin \t\r\n", "admin"},
      {"\u00a0\ufeffadmin\u3000", "admin"},  // no-break space, byte-order mark, ideographic space
      {"\u2028admin\u2029\u202f\u205f\u1680", "admin"},
      {"\u2000\u200aadmin", "admin"},  // the Unicode space separators
      {"\u200badmin", "\u200badmin"},  // a zero-width space is no white space
      {"ad min", "ad min"},            // inner white space stays
      {" \u00a0 ", ""},
      {"", ""},
      {"\xff admin ", "\xff admin"},  // bytes that are no UTF-8 are kept
  };
  for (const auto& c : cases) EXPECT_EQ(js_trim(c.text), c.trimmed) << c.text;
}

TEST(ReadCredentials, TakesTheFirstArgumentAsTheDesktopDoes) {
  struct Case {
    const char* args;
    std::string username;
    std::string password;
  };
  const Case cases[] = {
      {R"([{"username":" admin ","password":" kiwiq "}])", "admin", " kiwiq "},  // password never trimmed
      {R"([{"username":"admin"}])", "admin", ""},
      {R"([{"username":null,"password":5}])", "", ""},
      {R"([{"username":123,"password":"x"}])", "123", "x"},  // String(123)
      {R"([{"username":{"a":1},"password":"x"}])", "[object Object]", "x"},
      {R"(["admin"])", "", ""},
      {R"([])", "", ""},
  };
  for (const auto& c : cases) {
    const Credentials got = read_credentials(Json::parse(c.args));
    EXPECT_EQ(got.username, c.username) << c.args;
    EXPECT_EQ(got.password, c.password) << c.args;
  }
}

}  // namespace
}  // namespace obrivo::server::auth
