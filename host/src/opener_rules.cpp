#include "opener_rules.hpp"

#include <algorithm>
#include <array>

namespace obrivo {

namespace {

bool has_control(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

bool url_allowed(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kPrefixes = {"mailto:", "tel:", "http://", "https://"};
  if (has_control(url)) return false;
  return std::any_of(kPrefixes.begin(), kPrefixes.end(), [&](std::string_view p) { return url.starts_with(p); });
}

bool reveal_path_allowed(std::string_view path) { return path.starts_with('/') && !has_control(path); }

}  // namespace obrivo
