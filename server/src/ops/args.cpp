/*
 * Helpers that operations use to read their JSON argument list. arg and field step through it by
 * position and key, and give nullptr for anything missing or of the wrong kind, so calls can be
 * chained without checks. The text readers treat nullptr and JSON null as missing, reject
 * non-strings and strings containing NUL with OpError(400), and differ in whether they trim and
 * whether an empty result becomes nullopt.
 */
#include "ops/args.hpp"

#include "ops/values.hpp"

namespace obrivo::server::ops {
namespace {

// A lasting empty array, so list_of can return a reference when the list is missing.
const Json kEmptyList = Json::array();

// A text that PostgreSQL can store: no NUL character.
const std::string& storable(const Json& value, std::string_view name) {
  const auto& text = value.get_ref<const std::string&>();
  if (text.find('\0') != std::string::npos)
    throw OpError(400, std::string(name) + " não pode conter o caractere U+0000");
  return text;
}

[[noreturn]] void not_text(std::string_view name) { throw OpError(400, std::string(name) + " precisa ser texto"); }

}  // namespace

// Non-array arguments and out-of-range indexes both give nullptr.
const Json* arg(const Json& args, std::size_t i) {
  if (!args.is_array() || i >= args.size()) return nullptr;
  return &args[i];
}

// Accepts nullptr, so field(arg(args, 0), "name") works even when the first argument is missing.
const Json* field(const Json* object, std::string_view key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

// Never throws: a non-string, or a string containing NUL, gives nullopt and leaves the refusal to
// the caller.
std::optional<std::string> id_of(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const auto& text = value->get_ref<const std::string&>();
  if (text.find('\0') != std::string::npos) return std::nullopt;
  return text;
}

std::string trim_text(const Json* value, std::string_view name) {
  if (value == nullptr || value->is_null()) return {};
  if (!value->is_string()) not_text(name);
  return js_trim(storable(*value, name));
}

// Whitespace-only text trims to "" and so becomes nullopt.
std::optional<std::string> trim_or_null(const Json* value, std::string_view name) {
  std::string t = trim_text(value, name);
  if (t.empty()) return std::nullopt;
  return t;
}

// Unlike trim_or_null, the text is kept untrimmed and "" stays a value.
std::optional<std::string> stored_text(const Json* value, std::string_view name) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) not_text(name);
  return storable(*value, name);
}

// Missing, null and booleans give 1; numbers and numeric strings go through normalize_weight;
// objects and arrays are refused.
int weight_of(const Json* value) {
  if (value == nullptr || value->is_null()) return 1;
  if (value->is_boolean()) return 1;  // Number(true) is 1, Number(false) 0: both give 1
  if (value->is_number()) return normalize_weight(value->get<double>());
  if (value->is_string()) return normalize_weight(js_to_number(value->get_ref<const std::string&>()));
  throw OpError(400, "weight precisa ser um número");
}

void check_length(std::string_view text, std::string_view name, std::size_t max) {
  // Only text longer than max in bytes is measured with utf16_length, and the error needs both
  // counts over max; so 8 two-byte characters (16 bytes) pass a max of 10 when utf16_length gives
  // 8.
  if (text.size() > max && utf16_length(text) > max)
    throw OpError(400, std::string(name) + " pode ter no máximo " + std::to_string(max) + " caracteres");
}

void check_length(const std::optional<std::string>& text, std::string_view name, std::size_t max) {
  if (text) check_length(*text, name, max);
}

const Json& list_of(const Json* value, std::string_view name) {
  if (value == nullptr || value->is_null()) return kEmptyList;
  if (!value->is_array()) throw OpError(400, std::string(name) + " precisa ser uma lista");
  // A list of exactly kListMax items passes; one more is refused.
  if (value->size() > kListMax)
    throw OpError(400, std::string(name) + " pode ter no máximo " + std::to_string(kListMax) + " itens");
  return *value;
}

}  // namespace obrivo::server::ops
