// Paths from and to UTF-8 text. Every path the program builds starts as
// UTF-8 and becomes a std::filesystem::path, which opens files through the
// system's wide-character calls on Windows: a narrow path there would be read
// in the ANSI code page, and a folder such as "C:\Users\João" would become
// another one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace obrivo {

std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_of(const std::filesystem::path& path);

}  // namespace obrivo
