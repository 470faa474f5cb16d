#include "instance_lock.hpp"

#include "paths.hpp"

namespace obrivo {

std::string already_running_message(const std::filesystem::path& folder) {
  return "another copy of Obrivo is already running with the data in " + utf8_of(folder) +
         "; two copies would overwrite each other's changes, so this one does not start";
}

}  // namespace obrivo
