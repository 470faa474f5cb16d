#include "opener_rules.hpp"

#include <algorithm>
#include <array>

namespace obrivo {

namespace {

bool has_control(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool windows_absolute(std::string_view path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && is_separator(path[2])) return true;
  // A share: two separators, then a server name that is not "?" or "." (the
  // device namespaces), a separator and a share name.
  if (path.size() < 5 || !is_separator(path[0]) || !is_separator(path[1])) return false;
  const std::string_view rest = path.substr(2);
  const std::size_t end = rest.find_first_of("\\/");
  if (end == 0 || end == std::string_view::npos || end + 1 >= rest.size()) return false;
  const std::string_view server = rest.substr(0, end);
  return server != "?" && server != "." && !is_separator(rest[end + 1]);
}

}  // namespace

bool url_allowed(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kPrefixes = {"mailto:", "tel:", "http://", "https://"};
  if (has_control(url)) return false;
  return std::any_of(kPrefixes.begin(), kPrefixes.end(), [&](std::string_view p) { return url.starts_with(p); });
}

bool reveal_path_allowed(std::string_view path, PathStyle style) {
  if (has_control(path)) return false;
  return style == PathStyle::Windows ? windows_absolute(path) : path.starts_with('/');
}

}  // namespace obrivo
