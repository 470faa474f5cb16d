// Hands addresses and files to the desktop: GIO launches the default
// application directly, never through a shell.
#pragma once

#include <optional>
#include <string>

namespace obrivo::gtk {

std::optional<std::string> open_with_system(const std::string& url);
std::optional<std::string> reveal_in_file_manager(const std::string& path);

}  // namespace obrivo::gtk
