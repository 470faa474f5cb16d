#include "instance_lock.hpp"

#include <fstream>
#include <system_error>

#include "paths.hpp"

namespace obrivo {

std::string already_running_message(const std::filesystem::path& folder) {
  return "another copy of Obrivo is already running with the data in " + utf8_of(folder) +
         "; two copies would overwrite each other's changes, so this one does not start";
}

void mark_closing(const std::filesystem::path& folder) { std::ofstream(folder / kClosingMarkName) << "closing\n"; }

bool closing_marked(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(folder / kClosingMarkName, ec);
}

void clear_closing_mark(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove(folder / kClosingMarkName, ec);
}

}  // namespace obrivo
