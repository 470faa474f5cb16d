/*
 * Derives the origin of an address and decides what the window does with a navigation. origin_of
 * lowercases scheme and authority, so navigation_for can compare with the page's origin as plain
 * text. Addresses of other origins are opened outside only when the user followed a link and
 * url_allowed accepts them; everything else is ignored.
 */
#include "page_origin.hpp"

#include <algorithm>
#include <cctype>

#include "opener_rules.hpp"

namespace obrivo {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool starts_with_ci(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::string origin_of(std::string_view url) {
  if (starts_with_ci(url, "blob:")) return origin_of(url.substr(5));
  auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return {};
  std::string_view scheme = url.substr(0, sep);
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  std::string_view rest = url.substr(sep + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // No user information: "obrivo://localhost@elsewhere/" is not the page.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  return lower(scheme) + "://" + lower(authority);
}

Navigation navigation_for(std::string_view url, std::string_view page_origin, bool followed_link) {
  // An empty page_origin is skipped, because origin_of also returns empty for any address without
  // an authority.
  if (!page_origin.empty() && origin_of(url) == page_origin) return Navigation::Allow;
  // Frames the page makes itself: empty, inline, or written from data.
  if (url == "about:blank" || url == "about:srcdoc" || starts_with_ci(url, "data:")) return Navigation::Allow;
  if (followed_link && url_allowed(std::string(url))) return Navigation::OpenOutside;
  return Navigation::Ignore;
}

}  // namespace obrivo
