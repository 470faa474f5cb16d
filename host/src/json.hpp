// A small JSON reader and writer for bridge messages: bounded depth and size,
// never throws on malformed input.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace obrivo::json {

class Value {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Value() = default;
  static Value boolean(bool b);
  static Value number(double d);
  static Value string(std::string s);
  static Value array(std::vector<Value> items);
  static Value object(std::vector<std::pair<std::string, Value>> members);

  Kind kind() const { return kind_; }
  bool as_bool() const { return bool_; }
  double as_number() const { return number_; }
  const std::string& as_string() const { return string_; }
  const std::vector<Value>& items() const { return items_; }
  const std::vector<std::pair<std::string, Value>>& members() const { return members_; }

  // The member of an object with this key (the last one when repeated).
  const Value* find(std::string_view key) const;

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Value> items_;
  std::vector<std::pair<std::string, Value>> members_;
};

inline constexpr std::size_t kMaxDepth = 64;

// Parses one JSON text; nullopt when it is not valid JSON, nests too deeply or
// holds a number beyond the range of a double. Numbers are read and written in
// JSON's own format whatever the process locale.
std::optional<Value> parse(std::string_view text);

// The JSON string literal for text. Invalid UTF-8 becomes U+FFFD; "<", U+2028
// and U+2029 are escaped too, so the literal can sit inside any script.
std::string quote(std::string_view text);

// Serialises a value.
std::string write(const Value& value);

// A name for the value's kind, for error messages: "null", "a number", ...
std::string_view kind_name(Value::Kind kind);

}  // namespace obrivo::json
