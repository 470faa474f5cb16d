#include "json.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace obrivo::json {

// Each factory starts from a default Value, which is null, and sets the kind and its one field.
Value Value::boolean(bool b) {
  Value v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  return v;
}
Value Value::number(double d) {
  Value v;
  v.kind_ = Kind::Number;
  v.number_ = d;
  return v;
}
Value Value::string(std::string s) {
  Value v;
  v.kind_ = Kind::String;
  v.string_ = std::move(s);
  return v;
}
Value Value::array(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::Array;
  v.items_ = std::move(items);
  return v;
}
Value Value::object(std::vector<std::pair<std::string, Value>> members) {
  Value v;
  v.kind_ = Kind::Object;
  v.members_ = std::move(members);
  return v;
}

// Scans every member and keeps the last match, so in {"a":1,"a":2} the key "a" finds 2. A value
// that is not an object has no members and finds nothing.
const Value* Value::find(std::string_view key) const {
  const Value* found = nullptr;
  for (const auto& [k, v] : members_)
    if (k == key) found = &v;
  return found;
}

namespace {

// Picks the byte count from the size of the code point; for example, 0xE9 encodes as 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Parser {
 public:
  // Holds only a view of the text, which parse keeps alive for its one call.
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<Value> document() {
    Value v;
    if (!value(v, 0)) return std::nullopt;
    skip_space();
    // Anything but whitespace after the value is refused, so "1 2" fails.
    if (pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;

  bool at_end() const { return pos_ >= s_.size(); }
  // At the end, peek gives '\0', which matches no case below, so every branch fails there instead
  // of reading past the view.
  char peek() const { return at_end() ? '\0' : s_[pos_]; }

  void skip_space() {
    while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  bool literal(std::string_view word) {
    // substr clamps at the end of the text, so a cut-off word such as "tru" simply fails.
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool value(Value& out, std::size_t depth) {
    // Each nested container adds one to depth, which bounds the recursion for deeply nested input.
    if (depth > kMaxDepth) return false;
    skip_space();
    switch (peek()) {
      case '{': return object(out, depth);
      case '[': return array(out, depth);
      case '"': {
        std::string str;
        if (!string(str)) return false;
        out = Value::string(std::move(str));
        return true;
      }
      // out is set before the word is checked; on failure, the caller discards it.
      case 't': out = Value::boolean(true); return literal("true");
      case 'f': out = Value::boolean(false); return literal("false");
      case 'n': out = Value(); return literal("null");
      default: return number(out);
    }
  }

  bool object(Value& out, std::size_t depth) {
    // Skips the brace that value() has already seen.
    ++pos_;
    std::vector<std::pair<std::string, Value>> members;
    skip_space();
    if (peek() == '}') {
      ++pos_;
      out = Value::object(std::move(members));
      return true;
    }
    for (;;) {
      skip_space();
      std::string key;
      // Keys must be strings; after a comma, this also refuses a trailing comma, as in {"a":1,}.
      if (peek() != '"' || !string(key)) return false;
      skip_space();
      if (peek() != ':') return false;
      ++pos_;
      Value v;
      if (!value(v, depth + 1)) return false;
      members.emplace_back(std::move(key), std::move(v));
      skip_space();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() != '}') return false;
      ++pos_;
      out = Value::object(std::move(members));
      return true;
    }
  }

  bool array(Value& out, std::size_t depth) {
    ++pos_;
    std::vector<Value> items;
    skip_space();
    if (peek() == ']') {
      ++pos_;
      out = Value::array(std::move(items));
      return true;
    }
    for (;;) {
      Value v;
      // After a comma, a ']' reaches number() and fails, so [1,] is refused.
      if (!value(v, depth + 1)) return false;
      items.push_back(std::move(v));
      skip_space();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() != ']') return false;
      ++pos_;
      out = Value::array(std::move(items));
      return true;
    }
  }

  bool hex4(std::uint32_t& out) {
    // pos_ never passes the end, so this subtraction cannot wrap.
    if (s_.size() - pos_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool string(std::string& out) {
    ++pos_;
    while (!at_end()) {
      // Bytes from 0x20 up are copied as they are; the input's UTF-8 is not checked here.
      auto c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_end()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
            std::size_t save = pos_;
            pos_ += 2;
            std::uint32_t low = 0;
            if (hex4(low) && low >= 0xDC00 && low < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;
            }
          }
          if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;  // a lone surrogate
          append_utf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  bool number(Value& out) {
    // The grammar is walked first to find where the number ends. In "01" it takes only "0" and
    // leaves "1", which the caller then refuses.
    std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') {
      ++pos_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++pos_;
    } else {
      return false;
    }
    if (peek() == '.') {
      ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    // from_chars reads the C format whatever the process locale says (GTK sets
    // it from the environment, and some locales write a decimal comma). It
    // takes no leading '+', which the grammar above already refuses. A number
    // beyond the range of a double is refused rather than turned into another.
    double d = 0;
    auto [end, error] = std::from_chars(s_.data() + start, s_.data() + pos_, d);
    if (error != std::errc() || end != s_.data() + pos_) return false;
    out = Value::number(d);
    return true;
  }
};

// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t utf8_length(std::string_view s, std::size_t i, std::uint32_t& cp) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = b(0);
  // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4. A continuation byte, or a byte from 0xF8 up, gives 0.
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  if (n == 1) {
    cp = c;
    return 1;
  }
  // 0x7F >> n keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
  // four.
  cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 decodes to 0, under the two-byte minimum of 0x80), values past
  // 0x10FFFF, and surrogates.
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  return n;
}

}  // namespace

std::optional<Value> parse(std::string_view text) { return Parser(text).document(); }

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    std::size_t n = utf8_length(text, i, cp);
    // Each invalid byte becomes one U+FFFD and the scan moves on by a single byte, so two bad
    // bytes give two.
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    i += n;
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (cp < 0x20 || cp == '<' || cp == 0x2028 || cp == 0x2029 || cp == 0x7F) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
    } else {
      append_utf8(out, cp);
    }
  }
  out += '"';
  return out;
}

std::string write(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return value.as_bool() ? "true" : "false";
    case Value::Kind::Number: {
      double d = value.as_number();
      // NaN and the infinities have no JSON form, so they are written as null.
      if (!std::isfinite(d)) return "null";
      // The shortest text that reads back as the same number, in the C format
      // whatever the process locale.
      char buf[32];
      auto [end, error] = std::to_chars(buf, buf + sizeof buf, d);
      if (error != std::errc()) return "null";
      return std::string(buf, end);
    }
    case Value::Kind::String: return quote(value.as_string());
    case Value::Kind::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.items().size(); ++i) {
        // Items are joined by bare commas, with no spaces.
        if (i) out += ',';
        out += write(value.items()[i]);
      }
      return out + "]";
    }
    case Value::Kind::Object: {
      std::string out = "{";
      bool first = true;
      // Members go out in stored order, repeated keys included, so a parse followed by a write
      // keeps them all.
      for (const auto& [k, v] : value.members()) {
        if (!first) out += ',';
        first = false;
        out += quote(k) + ":" + write(v);
      }
      return out + "}";
    }
  }
  // Reached only for a kind outside the enumeration.
  return "null";
}

std::string_view kind_name(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "a boolean";
    case Value::Kind::Number: return "a number";
    case Value::Kind::String: return "a text";
    case Value::Kind::Array: return "an array";
    case Value::Kind::Object: return "an object";
  }
  return "unknown";
}

}  // namespace obrivo::json
