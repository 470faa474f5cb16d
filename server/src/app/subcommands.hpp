// The import and export commands: a desktop's stored document into an empty
// database, and the database back out as such a document.
#pragma once

#include <pqxx/pqxx>
#include <string>

#include "config/config.hpp"

namespace obrivo::server::app {

// Exit status of the command: 0 done, 1 refused or failed, 2 bad settings.
int import_command(const config::Config& config, const std::string& file);
int export_command(const config::Config& config, const std::string& file);

// The document's own import and export (or stand-ins in a build without them).
void run_import(pqxx::connection& conn, const std::string& json_text);
std::string run_export(pqxx::connection& conn);

}  // namespace obrivo::server::app
