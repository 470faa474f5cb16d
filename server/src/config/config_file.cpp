/*
 * Splits configuration text into key/value entries with 1-based line numbers, skipping blank lines
 * and lines whose first non-blank character is '#'.
 */
#include "config/config_file.hpp"

namespace obrivo::server::config {
namespace {

std::string_view trim(std::string_view s) {
  // Carriage returns are trimmed as well, so files with CRLF line ends read the same.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::vector<FileEntry> parse_config_file(std::string_view text) {
  std::vector<FileEntry> entries;
  int number = 0;
  // Every line is counted, blank and comment ones too, so the numbers match the file. A final
  // newline ends the loop without adding an empty line.
  while (!text.empty()) {
    const auto newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    ++number;
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    // Only the first '=' splits, so "url = a=b" gives the value "a=b". A line without '=' or with
    // nothing before it has an empty key and is refused; a value may be empty. A '#' after the key
    // stays part of the value.
    const std::string_view key = equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
    if (key.empty()) {
      throw std::invalid_argument("line " + std::to_string(number) + ": expected \"key = value\"");
    }
    entries.push_back({std::string(key), std::string(trim(line.substr(equals + 1))), number});
  }
  return entries;
}

}  // namespace obrivo::server::config
