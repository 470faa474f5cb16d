#include "opener_rules.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <system_error>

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

// Code points that make one written address read as something else: C0 and
// C1 controls, spaces, separators and direction marks. False as well for
// text that is not valid UTF-8.
bool plain_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = 0;
    std::size_t n = 0;
    if (b < 0x80) {
      cp = b, n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::array<std::uint32_t, 5> kMin = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    const bool control = cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0);
    const bool separator = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
                           cp == 0x205F || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3000 || cp == 0xFEFF;
    if (control || separator) return false;
    i += n;
  }
  return true;
}

// A web address's authority (between "//" and the first "/", "?" or "#")
// holds no "@": no user name or password to pass off another host as this one.
bool web_address_plain(std::string_view rest) {
  if (rest.find('\\') != std::string_view::npos) return false;
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return authority.find('@') == std::string_view::npos;
}

}  // namespace

bool url_allowed(std::string_view url) {
  static constexpr std::array<std::string_view, 2> kPrefixes = {"mailto:", "tel:"};
  if (!plain_utf8(url)) return false;
  for (std::string_view web : {"http://", "https://"})
    if (url.starts_with(web)) return web_address_plain(url.substr(web.size()));
  return std::any_of(kPrefixes.begin(), kPrefixes.end(), [&](std::string_view p) { return url.starts_with(p); });
}

bool reveal_path_allowed(std::string_view path, PathStyle style) {
  if (has_control(path)) return false;
  return style == PathStyle::Windows ? windows_absolute(path) : path.starts_with('/');
}

std::filesystem::path user_home() {
#ifdef _WIN32
  const char* home = std::getenv("USERPROFILE");
#else
  const char* home = std::getenv("HOME");
#endif
  return home ? std::filesystem::path(home) : std::filesystem::path();
}

bool reveal_target_allowed(std::string_view path, const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  if (home.empty()) return false;
  std::error_code error;
  const fs::path target = fs::canonical(fs::path(std::u8string(path.begin(), path.end())), error);
  if (error) return false;
  const fs::path root = fs::canonical(home, error);
  if (error) return false;
  // Component by component, so "/home/ana" does not hold "/home/anabela".
  auto t = target.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++t)
    if (t == target.end() || *t != *r) return false;
  return t != target.end();
}

}  // namespace obrivo
