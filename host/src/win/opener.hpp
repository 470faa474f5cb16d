// Hands addresses and files to the desktop: the shell opens an address with
// its default program and shows an item selected in its folder.
#pragma once

#include <string>

#include "../result.hpp"

namespace obrivo::win {

Result<> open_with_system(const std::string& url);
Result<> reveal_in_file_manager(const std::string& path);

}  // namespace obrivo::win
