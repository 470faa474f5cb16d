// Reading an operation's arguments as the desktop's data service reads them:
// absent fields, null and the trimming and weight rules; values of a JSON
// type that cannot be stored sanely are refused with 400 and a message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

// Longest texts stored, in UTF-16 code units. Generous for real use; they
// keep one record from filling the database or a screen.
inline constexpr std::size_t kUsernameMax = 64;    // as the sign-in field takes
inline constexpr std::size_t kNameMax = 500;       // names and titles
inline constexpr std::size_t kShortTextMax = 500;  // nota fiscal, document number, e-mail
inline constexpr std::size_t kTextMax = 10000;     // descriptions
inline constexpr std::size_t kDateMax = 100;       // dates (the page sends YYYY-MM-DD)
inline constexpr std::size_t kIdMax = 200;         // ids stored as references
inline constexpr std::size_t kPasswordMax = 1024;
inline constexpr std::size_t kListMax = 100000;  // ids of a reordering, drafts of a new record

// The i-th argument, or nullptr when the call has fewer.
const Json* arg(const Json& args, std::size_t i);

// A field of an object argument; nullptr when absent or when the argument is
// no object (the desktop reads fields of anything else as absent).
const Json* field(const Json* object, std::string_view key);

// A record id as given: text, else nothing (no stored id is anything else).
std::optional<std::string> id_of(const Json* value);

// trimText: absent or null is empty, text is trimmed.
std::string trim_text(const Json* value, std::string_view name);

// trimOrNull: absent, null or blank is null, text is trimmed.
std::optional<std::string> trim_or_null(const Json* value, std::string_view name);

// A value stored as given (dates, client_id): absent or null is null, text stays as it is.
std::optional<std::string> stored_text(const Json* value, std::string_view name);

// normalizeWeight of any argument: absent or null gives 1, a number or a
// number's text is rounded and clamped, a truth value counts 1 or 0.
int weight_of(const Json* value);

// 400 "<name> pode ter no máximo <max> caracteres" when longer.
void check_length(std::string_view text, std::string_view name, std::size_t max);
inline void check_length(const std::string& text, std::string_view name, std::size_t max) {
  check_length(std::string_view(text), name, max);
}
void check_length(const std::optional<std::string>& text, std::string_view name, std::size_t max);

// A list argument: absent or null is empty; anything else but a list is 400.
const Json& list_of(const Json* value, std::string_view name);

}  // namespace obrivo::server::ops
