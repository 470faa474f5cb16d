// Moving a desktop's data in and out: its stored document (the JSON text the
// desktop keeps in local storage) imported into an empty database, and the
// database written back out as the same document.
#pragma once

#include <pqxx/pqxx>
#include <string>

namespace obrivo::server {

// Stores the document's users, clients, templates and projects with their ids,
// time stamps, password hashes and stored order, after the desktop's repair
// of damaged fields. The seeded administrator is replaced by the document's
// accounts (kept only when the document has no administrator). Throws
// std::runtime_error, changing nothing, when the text is no stored document
// or the database holds anything besides the seeded administrator.
void import_document(pqxx::connection& conn, const std::string& json_text);

// The database as the desktop's stored document: {users, clients, templates,
// projects} in stored order, compact, fields as the desktop writes them.
std::string export_document(pqxx::connection& conn);

}  // namespace obrivo::server
