// Which addresses and paths the opener accepts from the page.
#pragma once

#include <string_view>

namespace obrivo {

// True when the address matches "mailto:*", "tel:*", "http://*" or "https://*"
// and carries no control characters.
bool url_allowed(std::string_view url);

// True when the path is absolute and carries no NUL or control characters.
bool reveal_path_allowed(std::string_view path);

}  // namespace obrivo
