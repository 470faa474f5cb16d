// The page's origin and which addresses the window may show.
#pragma once

#include <string>
#include <string_view>

namespace obrivo {

// "scheme://host[:port]" of an absolute URL, scheme and host in lower case;
// empty when the URL has no authority. A blob: URL has the origin of the URL
// it wraps.
std::string origin_of(std::string_view url);

enum class Navigation {
  Allow,        // stays with the page (its origin, or an empty or inline frame)
  OpenOutside,  // a link the user followed to the web, mail or telephone: the system opens it
  Ignore,       // anything else: the window stays where it is
};

// What the window does with a navigation to url. Only the page's origin is
// shown in the window; addresses of other origins never load in it.
Navigation navigation_for(std::string_view url, std::string_view page_origin, bool followed_link);

}  // namespace obrivo
