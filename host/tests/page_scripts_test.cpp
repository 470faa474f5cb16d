#include "page_scripts.hpp"

#include <gtest/gtest.h>

#include "page_origin.hpp"

namespace obrivo {
namespace {

constexpr std::string_view kOrigin = "obrivo://localhost";

TEST(BridgeScript, HandsTheAdminPasswordOverAsAJsonString) {
  std::string password = "p\"w'\\</script>\xE2\x80\xA8";
  std::string s = bridge_script(password, kOrigin);
  EXPECT_NE(
      s.find(
          R"(Object.defineProperty(bridge, 'adminPassword', { value: "p\"w'\\\u003c/script>\u2028", enumerable: true, configurable: true)"),
      std::string::npos)
      << s;
}

TEST(BridgeScript, CarriesNoPasswordWhenNoneIsSet) {
  EXPECT_EQ(bridge_script(std::nullopt, kOrigin).find("adminPassword"), std::string::npos);
}

TEST(BridgeScripts, StopFirstOnAnyOtherOrigin) {
  for (const std::string& s :
       {bridge_script("x", kOrigin), relay_script(kOrigin), theme_watch_script(kOrigin, "quadrilo:theme")}) {
    auto guard = s.find("if (location.protocol + '//' + location.host !== \"obrivo://localhost\") return;");
    ASSERT_NE(guard, std::string::npos) << s;
    EXPECT_LT(guard, s.find("messageHandlers") == std::string::npos ? s.find("__OBRIVO__") : s.find("messageHandlers"));
  }
}

TEST(Origin, OfUrls) {
  struct Case {
    const char* url;
    const char* origin;
  };
  for (auto [url, origin] :
       {Case{"obrivo://localhost/index.html", "obrivo://localhost"}, Case{"OBRIVO://LocalHost", "obrivo://localhost"},
        Case{"http://localhost:1420/x?y#z", "http://localhost:1420"},
        Case{"blob:obrivo://localhost/1234", "obrivo://localhost"}, Case{"obrivo://localhost@evil.example/", ""},
        Case{"about:blank", ""}, Case{"data:text/html,x", ""}, Case{"", ""}, Case{"://x", ""}})
    EXPECT_EQ(origin_of(url), origin) << url;
}

TEST(Origin, NavigationsOfTheWindow) {
  struct Case {
    const char* url;
    bool link;
    Navigation expected;
  };
  for (auto [url, link, expected] : {
           Case{"obrivo://localhost/projetos", false, Navigation::Allow},
           Case{"about:blank", false, Navigation::Allow},
           Case{"about:srcdoc", false, Navigation::Allow},
           Case{"data:text/html,<p>x", false, Navigation::Allow},
           Case{"obrivo://localhost.evil/", false, Navigation::Ignore},
           Case{"http://127.0.0.1:8000/", false, Navigation::Ignore},
           Case{"https://example.com/", true, Navigation::OpenOutside},
           Case{"mailto:a@b.c", true, Navigation::OpenOutside},
           Case{"file:///etc/passwd", true, Navigation::Ignore},
           Case{"file:///etc/passwd", false, Navigation::Ignore},
           Case{"javascript:alert(1)", true, Navigation::Ignore},
       })
    EXPECT_EQ(navigation_for(url, kOrigin, link), expected) << url;
  EXPECT_EQ(navigation_for("obrivo://localhost/", "", false), Navigation::Ignore);
}

}  // namespace
}  // namespace obrivo
