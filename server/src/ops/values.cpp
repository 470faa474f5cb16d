/*
 * Reproduces the script engine's value rules on UTF-8 text. Trimming walks code points in from
 * both ends with decode_at and start_before and tests each with is_js_space. utf16_length counts
 * lead bytes. js_to_number trims, then accepts only literals that fill the whole text before
 * handing decimals to strtod. reorder_by_ids maps stored ids to indices, gives named steps their
 * positions first, then numbers the rest.
 */
#include "ops/values.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace obrivo::server::ops {
namespace {

// Besides the listed code points, the default case takes the spaces U+2000 to U+200A.
bool is_js_space(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

// The code point starting at `i` and its length in bytes (valid UTF-8).
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    len = 1;
    return b;
  }
  // The length comes from the lead byte alone and continuation bytes go unchecked. A sequence cut
  // off by the end of the text yields U+FFFD with length 1, so callers still advance.
  len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  if (i + len > s.size()) {
    len = 1;
    return 0xFFFD;
  }
  char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; k++) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}

// Start of the code point that ends just before `end`.
std::size_t start_before(std::string_view s, std::size_t end) {
  // Steps back over bytes of the form 10xxxxxx; end is always at least 1 here, because js_trim
  // calls this only while end is greater than begin.
  std::size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) i--;
  return i;
}

bool digits(std::string_view s, std::size_t& i, int base) {
  const std::size_t from = i;
  while (i < s.size()) {
    const char c = s[i];
    // Letters count as digits 10 to 35 and anything else as 99, so the loop stops at the first
    // character not below base; the result is true only when at least one digit was read.
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'z' ? c - 'a' + 10
            : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                   : 99;
    if (d >= base) break;
    i++;
  }
  return i > from;
}

}  // namespace

std::string js_trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t len = 0;
    if (!is_js_space(decode_at(text, begin, len))) break;
    begin += len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = start_before(text, end);
    std::size_t len = 0;
    if (!is_js_space(decode_at(text, start, len))) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char b : text) {
    // "a😀" is one byte plus a four-byte sequence led by 0xF0, which gives 1 + 2 = 3 units.
    if ((b & 0xC0) == 0x80) continue;  // continuation byte
    units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

double js_to_number(std::string_view text) {
  const std::string t = js_trim(text);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (t.empty()) return 0;
  if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
  if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
  // A prefixed literal needs a digit after the prefix: "0x1F" gives 31, while "0x" (size 2) falls
  // through to the decimal path and ends as NaN, as does a sign before the prefix.
  if (t.size() > 2 && t[0] == '0') {
    const char p = t[1];
    const int base = p == 'x' || p == 'X' ? 16 : p == 'o' || p == 'O' ? 8 : p == 'b' || p == 'B' ? 2 : 0;
    if (base != 0) {
      std::size_t i = 2;
      if (!digits(t, i, base) || i != t.size()) return nan;
      double v = 0;
      for (std::size_t k = 2; k < t.size(); k++) {
        const char c = t[k];
        // (c | 0x20) lower-cases a letter digit; digits() has already shown each character is
        // below base.
        v = v * base + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      }
      return v;
    }
  }
  // StrDecimalLiteral: sign, digits with an optional fraction (or a bare
  // fraction), an optional exponent, and nothing else.
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') i++;
  const bool whole = digits(t, i, 10);
  bool fraction = false;
  if (i < t.size() && t[i] == '.') {
    i++;
    fraction = digits(t, i, 10);
  }
  // A lone sign or dot is NaN, but ".5" and "5." are both numbers.
  if (!whole && !fraction) return nan;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    i++;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) i++;
    if (!digits(t, i, 10)) return nan;
  }
  if (i != t.size()) return nan;
  // strtod sees only text that the checks above accepted in full, so none of its wider forms can
  // apply.
  return std::strtod(t.c_str(), nullptr);
}

double js_round(double value) {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  // -2.5 has floor -3 and a gap of 0.5, so it rounds to -2; 2.5 rounds to 3.
  return value - down >= 0.5 ? down + 1 : down;
}

int normalize_weight(double value) {
  const double n = js_round(value);
  if (std::isnan(n)) return 1;
  // -Infinity is not NaN and clamps to 1; 3.5 rounds to 4; 7 clamps to 5.
  return n >= 5 ? 5 : n <= 1 ? 1 : static_cast<int>(n);
}

Reordering reorder_by_ids(const std::vector<std::string>& stored_ids, const nlohmann::ordered_json& ids) {
  const std::size_t n = stored_ids.size();
  std::unordered_map<std::string_view, std::size_t> by_id;
  // emplace keeps the first index of a repeated stored id, so a later duplicate is placed only as
  // unnamed.
  for (std::size_t k = 0; k < n; k++) by_id.emplace(stored_ids[k], k);  // the first of equal ids
  Reordering r{std::vector<long long>(n, -1), {}};
  std::vector<bool> placed(n, false);
  if (ids.is_array()) {
    long long i = 0;
    for (const auto& id : ids) {
      if (id.is_string()) {
        const auto found = by_id.find(id.get_ref<const std::string&>());
        // With stored [a, b, c] and ids ["c", "a"], c takes position 0 and a takes 1. Unnamed b
        // then takes 2 + 0 = 2, and the order becomes [2, 0, 1].
        if (found != by_id.end() && !placed[found->second]) {
          placed[found->second] = true;
          r.position[found->second] = i;
          r.order.push_back(found->second);
        }
      }
      // The index advances for every entry, ignored ones included, so ids ["x", "b"] put b at 1.
      i++;
    }
  }
  const long long count = static_cast<long long>(r.order.size());
  long long k = 0;
  for (std::size_t s = 0; s < n; s++) {
    if (placed[s]) continue;
    r.position[s] = count + k++;
    r.order.push_back(s);
  }
  return r;
}

}  // namespace obrivo::server::ops
