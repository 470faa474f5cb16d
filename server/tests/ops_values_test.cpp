// The value rules the operations share with the desktop's data service, with
// the script engine's arithmetic: trimming, lengths, Number(), Math.round,
// weights, reordering by ids, and the argument checks built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "ops/args.hpp"
#include "ops/values.hpp"
#include "transfer/repair.hpp"

namespace obrivo::server::ops {
namespace {

TEST(JsTrim, RemovesWhatStringTrimRemovesAndNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The third case lists no-break space, BOM, the line and paragraph separators, ideographic
  // space, the ends of the en-quad to hair-space range, narrow no-break, medium mathematical space
  // and ogham space mark, and trim removes every one of them. "é " shows that a multibyte letter
  // next to the cut stays whole.
  const Case cases[] = {
      {"  a b  ", "a b"},
      {"\t\n\v\f\r x \r\n", "x"},
      {"\u00a0\ufeff\u2028\u2029x\u3000\u2000\u200a\u202f\u205f\u1680", "x"},
      {"\u200bx\u200b", "\u200bx\u200b"},  // zero-width space is no white space
      {"\u0085x", "\u0085x"},              // nor is NEL
      {"é ", "é"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(js_trim(c.in), c.out) << c.in;
}

// UTF-8 bytes are not what is counted: "ção" is 5 bytes but 3 units, the euro sign is 3 bytes but
// 1 unit, and an emoji of 4 bytes takes 2 units.
TEST(Utf16Length, CountsCodeUnits) {
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length("ção"), 3u);
  EXPECT_EQ(utf16_length("\u20ac"), 1u);
  EXPECT_EQ(utf16_length("😀a"), 3u);  // a surrogate pair and one more
}

TEST(JsToNumber, ParsesAsNumberDoes) {
  struct Case {
    const char* in;
    double out;
  };
  // Empty and blank text read as 0. Leading zeros stay decimal ("007" is 7), while the 0x, 0o and
  // 0b prefixes switch radix.
  const Case cases[] = {{"", 0},
                        {"  ", 0},
                        {" 4 ", 4},
                        {"+3", 3},
                        {"-2.5", -2.5},
                        {".5", 0.5},
                        {"5.", 5},
                        {"1e1", 10},
                        {"1E-1", 0.1},
                        {"0x10", 16},
                        {"0o17", 15},
                        {"0b101", 5},
                        {"007", 7},
                        {"Infinity", INFINITY},
                        {"-Infinity", -INFINITY}};
  for (const auto& c : cases) EXPECT_EQ(js_to_number(c.in), c.out) << c.in;
  // A sign before a radix prefix, lowercase inf or nan, a comma decimal, inner spaces and a
  // dangling exponent or prefix all give NaN.
  for (const char* bad : {"abc", "1a", "0x", "-0x10", "1e", ".", "+", "inf", "nan", "1,5", "1 2", "0xg"})
    EXPECT_TRUE(std::isnan(js_to_number(bad))) << bad;
}

TEST(NormalizeWeight, RoundsHalvesUpAndClamps) {
  struct Case {
    double in;
    int out;
  };
  // Weights go through Math.round and then a clamp to 1..5. For example, -2.5 rounds up to -2 and
  // clamps to 1. NaN gives 1 and Infinity gives 5.
  const Case cases[] = {{2.5, 3}, {3.5, 4},     {-2.5, 1}, {1.4999, 1}, {0.49999999999999994, 1},
                        {4.5, 5}, {0, 1},       {7, 5},    {9e99, 5},   {-9e99, 1},
                        {NAN, 1}, {INFINITY, 5}};
  for (const auto& c : cases) EXPECT_EQ(normalize_weight(c.in), c.out) << c.in;
  // These values are checked on js_round directly because the clamp hides them.
  // 0.49999999999999994 must round to 0, although adding 0.5 in double arithmetic would give
  // exactly 1.0.
  EXPECT_EQ(js_round(-2.5), -2);
  EXPECT_EQ(js_round(0.49999999999999994), 0);
}

TEST(WeightOf, TakesWhatNormalizeWeightTakes) {
  // Strings go through Number() with trimming, so " 2.5 " becomes 3. true reads as 1, and false,
  // "", "x" and null all end at the floor of 1.
  const Json cases = Json::parse(R"([[null, 1], [7, 5], [0, 1], ["4", 4], [" 2.5 ", 3], ["x", 1], [true, 1],
                                     [false, 1], ["", 1], [3.49, 3]])");
  for (const auto& c : cases) EXPECT_EQ(weight_of(&c[0]), c[1].get<int>()) << c[0].dump();
  // An absent field weighs 1, the same as null.
  EXPECT_EQ(weight_of(nullptr), 1);
  // Arrays and objects are not read as weights; they are refused with status 400.
  for (const char* bad : {"[3]", "{}"}) {
    const Json v = Json::parse(bad);
    try {
      weight_of(&v);
      ADD_FAILURE() << bad;
    } catch (const OpError& e) {
      EXPECT_EQ(e.status(), 400);
    }
  }
}

TEST(ReorderByIds, PlacesNamedStepsAndNumbersTheRestAfterThem) {
  const std::vector<std::string> stored{"a", "b", "c", "d"};
  struct Case {
    const char* ids;
    std::vector<long long> position;  // of a, b, c, d
    std::vector<std::size_t> order;
  };
  // position[i] is the new place of stored item i. A named item takes its index in ids, and the
  // rest are numbered from the count of placed items in stored order. order lists the placed
  // stored indexes in ids order, then the rest. Tracing the third case: c is at 1 and a is at 4,
  // two are placed, so b gets 2 and d gets 3, giving an order of c, a, b, d. Anything but an array
  // places nothing.
  const Case cases[] = {
      {R"(["d","c","b","a"])", {3, 2, 1, 0}, {3, 2, 1, 0}},
      {R"(["d"])", {1, 2, 3, 0}, {3, 0, 1, 2}},
      // unknown, repeated and non-text ids use up their index
      {R"(["x","c",5,"c","a"])", {4, 2, 1, 3}, {2, 0, 1, 3}},
      {R"([])", {0, 1, 2, 3}, {0, 1, 2, 3}},
      {R"(null)", {0, 1, 2, 3}, {0, 1, 2, 3}},
      {R"("abcd")", {0, 1, 2, 3}, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    const Reordering r = reorder_by_ids(stored, Json::parse(c.ids));
    EXPECT_EQ(r.position, c.position) << c.ids;
    EXPECT_EQ(r.order, c.order) << c.ids;
  }
}

TEST(ReorderByIds, EqualStoredIdsPlaceOnlyTheFirst) {
  // Only the first stored "a" is named. The second "a" counts among the rest and gets 2, because
  // two items were placed.
  const Reordering r = reorder_by_ids({"a", "a", "b"}, Json::parse(R"(["a","b"])"));
  EXPECT_EQ(r.position, (std::vector<long long>{0, 2, 1}));
  EXPECT_EQ(r.order, (std::vector<std::size_t>{0, 2, 1}));
}

// The call must throw OpError with status 400 and exactly this message; returning normally fails
// the test.
template <typename F>
void expect_refused(F f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no refusal, expected: " << message;
  } catch (const OpError& e) {
    EXPECT_EQ(e.status(), 400);
    EXPECT_EQ(e.what(), message);
  }
}

TEST(TextArguments, TrimAndRefuseWhatCannotBeStored) {
  const Json input =
      Json::parse(R"({"a": "  x  ", "blank": " \n ", "n": null, "num": 5, "obj": {}, "nul": "a\u0000b"})");
  // The error message uses the label passed as the second argument, not the key that was read.
  EXPECT_EQ(trim_text(field(&input, "a"), "a"), "x");
  EXPECT_EQ(trim_text(field(&input, "missing"), "m"), "");
  EXPECT_EQ(trim_text(field(&input, "n"), "n"), "");
  EXPECT_EQ(trim_or_null(field(&input, "blank"), "blank"), std::nullopt);
  // stored_text refuses non-text just as trim_text does, but it keeps the spaces.
  EXPECT_EQ(stored_text(field(&input, "a"), "a"), "  x  ");  // dates and references stay as given
  EXPECT_EQ(stored_text(field(&input, "n"), "n"), std::nullopt);
  expect_refused([&] { trim_text(field(&input, "num"), "name"); }, "name precisa ser texto");
  expect_refused([&] { stored_text(field(&input, "obj"), "client_id"); }, "client_id precisa ser texto");
  expect_refused([&] { trim_text(field(&input, "nul"), "title"); }, "title não pode conter o caractere U+0000");
  // a field of anything but an object is absent, as `input?.name` reads it
  const Json text = "name";
  EXPECT_EQ(field(&text, "name"), nullptr);
  EXPECT_EQ(field(nullptr, "name"), nullptr);
}

TEST(TextArguments, LengthsCountUtf16Units) {
  // Exactly 64 units pass.
  check_length(std::string(64, 'x'), "username", 64);
  expect_refused([] { check_length(std::string(65, 'x'), "username", 64); },
                 "username pode ter no máximo 64 caracteres");
  std::string emoji;
  // 33 emoji are 66 units, two over the limit.
  for (int i = 0; i < 33; i++) emoji += "😀";  // 66 units in 132 bytes
  expect_refused([&] { check_length(emoji, "username", 64); }, "username pode ter no máximo 64 caracteres");
  // This passes because only UTF-16 units count, not the 68 bytes.
  check_length(std::string(60, 'x') + "çççç", "username", 64);  // 68 bytes, 64 units
}

TEST(IdArguments, AnythingButTextNamesNoRecord) {
  const Json args = Json::parse(R"(["p1", 5, null, "a\u0000b"])");
  EXPECT_EQ(id_of(arg(args, 0)), "p1");
  EXPECT_EQ(id_of(arg(args, 1)), std::nullopt);
  EXPECT_EQ(id_of(arg(args, 2)), std::nullopt);
  EXPECT_EQ(id_of(arg(args, 3)), std::nullopt);  // never a shorter id cut at the NUL
  // An index past the end of the arguments reads as absent.
  EXPECT_EQ(arg(args, 4), nullptr);
}

TEST(JsNumberText, WritesNumbersAsStringDoes) {
  struct Case {
    double in;
    const char* out;
  };
  // These cases follow JavaScript's String(number): exponent form from 1e21 up and below 1e-6.
  // 123456789012345680000 is the shortest round-trip digit string padded with zeros, and -0 prints
  // as "0".
  const Case cases[] = {{5, "5"},
                        {-12, "-12"},
                        {1.5, "1.5"},
                        {0.1, "0.1"},
                        {1e21, "1e+21"},
                        {1e20, "100000000000000000000"},
                        {1.25e-7, "1.25e-7"},
                        {0.000001, "0.000001"},
                        {123456789012345680000.0, "123456789012345680000"},
                        {-0.0, "0"},
                        {2.5e30, "2.5e+30"}};
  for (const auto& c : cases) EXPECT_EQ(transfer::js_number_text(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace obrivo::server::ops
