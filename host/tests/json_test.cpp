/*
 * Tests the json parser, writer and quote helper. Valid texts must parse and write back in compact
 * canonical form, while malformed ones are refused. Nesting is capped at kMaxDepth, and numbers
 * must round-trip exactly whatever the process locale. quote must produce strings the parser reads
 * back unchanged, with characters that could end a script element or a JavaScript line escaped.
 */
#include "json.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace obrivo::json {
namespace {

class ValidJson : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Each parameter is an input text and the exact text expected from writing its parsed value back.
TEST_P(ValidJson, ParsesAndWritesBackCanonically) {
  auto v = parse(GetParam().first);
  ASSERT_TRUE(v) << GetParam().first;
  EXPECT_EQ(write(*v), GetParam().second);
}

// Examples: -0.5e1 is written as -5, so numbers are written from their value, not their spelling;
// a surrogate pair joins into one four-byte UTF-8 character; a lone high surrogate becomes U+FFFD
// instead of failing; repeated keys are kept in order.
INSTANTIATE_TEST_SUITE_P(Texts, ValidJson,
                         ::testing::Values(std::pair{"null", "null"}, std::pair{" true ", "true"},
                                           std::pair{"-0.5e1", "-5"}, std::pair{"[1, [2, {}]]", "[1,[2,{}]]"},
                                           std::pair{R"({"a" : "b\n\t\u00e9"})", R"({"a":"b\n\té"})"},
                                           std::pair{R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
                                           std::pair{R"("\ud800x")", "\"\xEF\xBF\xBDx\""},
                                           std::pair{R"("\/")", R"("/")"},
                                           std::pair{R"({"a":1,"a":2})", R"({"a":1,"a":2})"}));

class InvalidJson : public ::testing::TestWithParam<const char*> {};
TEST_P(InvalidJson, IsRefused) { EXPECT_FALSE(parse(GetParam())); }
// Refused: leading zeros, bare signs or points, trailing commas, unquoted or valueless keys, bad
// or short escapes, raw tabs in strings, content after a value, unclosed nesting, a comma as
// decimal point, and numbers such as 1e400 that overflow a double.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidJson,
                         ::testing::Values("", "nul", "01", "1.", "-", "+1", "[1,]", "{\"a\"}", "{a:1}", "\"abc",
                                           "\"\\x\"", "\"\\u12\"", "[] []", "{\"a\":1,}", "\"tab\there\"", "1e",
                                           "[[[[[", "1e400", "-1e400", "0,5"));

TEST(Parse, BoundsNesting) {
  // Exactly kMaxDepth brackets parse and kMaxDepth + 2 do not; the test does not pin which side
  // kMaxDepth + 1 falls on.
  std::string ok = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  std::string deep = std::string(kMaxDepth + 2, '[') + std::string(kMaxDepth + 2, ']');
  EXPECT_TRUE(parse(ok));
  EXPECT_FALSE(parse(deep));
}

TEST(Parse, RepeatedKeysResolveToTheLast) {
  auto v = parse(R"({"name":1,"name":"x"})");
  ASSERT_TRUE(v);
  // While writing keeps both pairs, find returns the last value for a repeated key and nullptr for
  // an absent one.
  EXPECT_EQ(v->find("name")->as_string(), "x");
  EXPECT_EQ(v->find("other"), nullptr);
}

// GTK sets the process locale from the environment; in Brazil (and much of the
// world) that locale writes and reads a decimal comma.
class CommaLocale : public ::testing::Test {
 protected:
  // If no comma-decimal Brazilian Portuguese locale can be loaded, the assertion below fails the
  // test, naming the package to install.
  void SetUp() override {
#ifdef _WIN32
    // The same locale by its Windows names.
    if (!std::setlocale(LC_ALL, "pt-BR")) std::setlocale(LC_ALL, "Portuguese_Brazil.1252");
#else
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) {
      // Not installed system-wide: build it into a private folder.
      dir_ = std::filesystem::temp_directory_path() / ("obrivo-locale-" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir_);
      // localedef compiles the locale into dir_, and LOCPATH points the C library at it before
      // setlocale is retried; output is discarded, and a failed build leaves the locale unchanged.
      std::string cmd = "localedef -i pt_BR -f UTF-8 '" + (dir_ / "pt_BR.UTF-8").string() + "' >/dev/null 2>&1";
      if (std::system(cmd.c_str()) == 0) {
        ::setenv("LOCPATH", dir_.c_str(), 1);
        std::setlocale(LC_ALL, "pt_BR.UTF-8");
      }
    }
#endif
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "no comma-decimal locale (install the locales package)";
  }
  void TearDown() override {
    // Restores the C locale and drops LOCPATH so later tests see the default decimal point.
    std::setlocale(LC_ALL, "C");
#ifndef _WIN32
    ::unsetenv("LOCPATH");
#endif
    // dir_ is set only when a private locale folder was made, so otherwise there is nothing to
    // remove.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

TEST_F(CommaLocale, NumbersKeepTheDecimalPoint) {
  // With the comma locale active, parsing must still read '.' as the decimal point.
  for (auto [text, value] : {std::pair{"0.5", 0.5}, std::pair{"-1.25e-3", -0.00125}, std::pair{"1280", 1280.0}}) {
    auto v = parse(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->as_number(), value) << text;
  }
  EXPECT_EQ(write(Value::number(0.5)), "0.5");
  // Large values switch to exponent form: 1e21 is written as 1e+21, with a point-free mantissa.
  EXPECT_EQ(write(Value::array({Value::number(-2.75), Value::number(1e21)})), "[-2.75,1e+21]");
  EXPECT_FALSE(parse("0,5"));
}

TEST(Write, NumbersReadBackExactly) {
  // Cases include the smallest positive subnormal, the largest finite double and an integer above
  // 2^53, each of which must parse back to the identical double.
  for (double d : {0.1, 1.0 / 3, -0.0, 5e-324, 1.7976931348623157e308, 123456789012345678.0}) {
    auto v = parse(write(Value::number(d)));
    ASSERT_TRUE(v) << d;
    EXPECT_EQ(v->as_number(), d);
  }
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
  for (const std::string& s :
       {std::string("x\"y"), std::string("\x01\x1f"), std::string("ação 😀"), std::string("a\\u0041")}) {
    auto v = parse(quote(s));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->as_string(), s);
  }
}

}  // namespace
}  // namespace obrivo::json
