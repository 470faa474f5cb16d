// The configuration file: one "key = value" a line, "#" starts a comment line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace obrivo::server::config {

struct FileEntry {
  std::string key;
  std::string value;
  int line = 0;
};

// The entries in file order; throws std::invalid_argument naming the line of
// the first one that is not "key = value". Keys are not checked here.
std::vector<FileEntry> parse_config_file(std::string_view text);

}  // namespace obrivo::server::config
