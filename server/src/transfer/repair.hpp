// A desktop's stored document brought into the form the server stores: the
// desktop's own repair of damaged fields when it loads a document, plus what
// a database needs besides (one record per id, positions that are small
// whole numbers, steps that name the record they belong to).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace obrivo::server::transfer {

using Json = nlohmann::ordered_json;

struct RepairDeps {
  std::function<std::string()> new_id;                           // a fresh id
  std::function<std::string(const std::string&)> hash_password;  // for clear-text passwords of old documents
};

// Positions above this (or negative, or fractional) renumber their list.
inline constexpr double kPositionMax = 1000000;

// The repaired document {users, clients, templates, projects}, each record
// with its known fields in the order the desktop writes them, then the
// fields it does not know, as stored. Throws std::runtime_error when the text
// is no stored document, or when two accounts share a user name.
Json repair_document(const Json& stored, const RepairDeps& deps);

// String(number) as the page's script engine writes it.
std::string js_number_text(double value);

}  // namespace obrivo::server::transfer
