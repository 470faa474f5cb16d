// Hands addresses and files to the desktop: GIO launches the default
// application directly, never through a shell.
#pragma once

#include <string>

#include "../result.hpp"

namespace obrivo::gtk {

Result<> open_with_system(const std::string& url);
Result<> reveal_in_file_manager(const std::string& path);

}  // namespace obrivo::gtk
