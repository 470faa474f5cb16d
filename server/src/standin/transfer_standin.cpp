// Built only while import and export are not in the tree.
#include <stdexcept>
#include <string>

#include "app/subcommands.hpp"

namespace obrivo::server::app {

void run_import(pqxx::connection&, const std::string&) { throw std::runtime_error("this build has no import"); }

std::string run_export(pqxx::connection&) { throw std::runtime_error("this build has no export"); }

}  // namespace obrivo::server::app
