#include "json.hpp"

#include <gtest/gtest.h>

namespace obrivo::json {
namespace {

class ValidJson : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ValidJson, ParsesAndWritesBackCanonically) {
  auto v = parse(GetParam().first);
  ASSERT_TRUE(v) << GetParam().first;
  EXPECT_EQ(write(*v), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidJson,
    ::testing::Values(std::pair{"null", "null"}, std::pair{" true ", "true"}, std::pair{"-0.5e1", "-5"},
                      std::pair{"[1, [2, {}]]", "[1,[2,{}]]"}, std::pair{R"({"a" : "b\n\t\u00e9"})", R"({"a":"b\n\té"})"},
                      std::pair{R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""}, std::pair{R"("\ud800x")", "\"\xEF\xBF\xBDx\""},
                      std::pair{R"("\/")", R"("/")"}, std::pair{R"({"a":1,"a":2})", R"({"a":1,"a":2})"}));

class InvalidJson : public ::testing::TestWithParam<const char*> {};
TEST_P(InvalidJson, IsRefused) { EXPECT_FALSE(parse(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Texts, InvalidJson,
                         ::testing::Values("", "nul", "01", "1.", "-", "+1", "[1,]", "{\"a\"}", "{a:1}", "\"abc",
                                           "\"\\x\"", "\"\\u12\"", "[] []", "{\"a\":1,}", "\"tab\there\"", "1e",
                                           "[[[[["));

TEST(Parse, BoundsNesting) {
  std::string ok = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  std::string deep = std::string(kMaxDepth + 2, '[') + std::string(kMaxDepth + 2, ']');
  EXPECT_TRUE(parse(ok));
  EXPECT_FALSE(parse(deep));
}

TEST(Parse, RepeatedKeysResolveToTheLast) {
  auto v = parse(R"({"name":1,"name":"x"})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("name")->as_string(), "x");
  EXPECT_EQ(v->find("other"), nullptr);
}

class Quote : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};
TEST_P(Quote, EscapesWhatCouldBreakAScript) { EXPECT_EQ(quote(GetParam().first), GetParam().second); }
INSTANTIATE_TEST_SUITE_P(
    Texts, Quote,
    ::testing::Values(std::pair<std::string, std::string>{"plain", "\"plain\""},
                      std::pair<std::string, std::string>{"a\"b\\c", R"("a\"b\\c")"},
                      std::pair<std::string, std::string>{"</script>", R"("\u003c/script>")"},
                      std::pair<std::string, std::string>{"line\nsep\xE2\x80\xA8", R"("line\nsep\u2028")"},
                      std::pair<std::string, std::string>{std::string("nul\0", 4), R"("nul\u0000")"},
                      std::pair<std::string, std::string>{"bad\xC3", R"("bad\ufffd")"},
                      std::pair<std::string, std::string>{"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
                      std::pair<std::string, std::string>{"senha çã", "\"senha çã\""}));

TEST(Quote, RoundTripsThroughTheParser) {
  for (std::string s : {std::string("x\"y"), std::string("\x01\x1f"), std::string("ação 😀"), std::string("a\\u0041")}) {
    auto v = parse(quote(s));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->as_string(), s);
  }
}

}  // namespace
}  // namespace obrivo::json
