// UTF-8 (the core's text) to and from UTF-16 (the system's).
#pragma once

#include <string>
#include <string_view>

namespace obrivo::win {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

}  // namespace obrivo::win
