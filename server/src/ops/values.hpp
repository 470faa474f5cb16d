// The value rules of the desktop's data service, with its script engine's
// exact arithmetic: white space as String.prototype.trim sees it, lengths in
// UTF-16 code units, Number() of a text, Math.round, weights from 1 to 5, and
// the renumbering of a list reordered by ids.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace obrivo::server::ops {

// The text without the white space and line terminators the script engine
// trims (tab, vertical tab, form feed, space, no-break space, BOM, the Zs
// spaces, LF, CR, U+2028, U+2029). The text must be valid UTF-8.
std::string js_trim(std::string_view text);

// Length as the page counts it: UTF-16 code units (a character outside the
// Basic Multilingual Plane counts two).
std::size_t utf16_length(std::string_view text);

// Number(text): a trimmed decimal, hex/octal/binary literal, Infinity, or
// empty (0); NaN for anything else.
double js_to_number(std::string_view text);

// Math.round: the nearest integer, halves toward +Infinity.
double js_round(double value);

// normalizeWeight of a number: rounded, NaN gives 1, clamped to 1..5.
int normalize_weight(double value);

// A reordering: `position[k]` is the new position of the k-th stored step and
// `order` the new stored order (indices into the stored list). Steps named by
// the ids take the index of their first mention; ids naming no step, repeated
// ones and ids that are no text use up their index; the steps not named
// follow in stored order, numbered from the count of those placed. Anything
// other than a list names nothing.
struct Reordering {
  std::vector<long long> position;
  std::vector<std::size_t> order;
};
Reordering reorder_by_ids(const std::vector<std::string>& stored_ids, const nlohmann::ordered_json& ids);

}  // namespace obrivo::server::ops
