// Which addresses and paths the opener accepts from the page.
#pragma once

#include <string_view>

namespace obrivo {

// True when the address matches "mailto:*", "tel:*", "http://*" or "https://*"
// and carries no control characters.
bool url_allowed(std::string_view url);

enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// True when the path is absolute and carries no NUL or control characters.
// Absolute on Linux: "/…". On Windows: a drive ("C:\…" or "C:/…") or a share
// ("\\server\share…"); never relative to a drive's current folder ("C:a",
// "\a") and never a device path ("\\?\…", "\\.\…").
bool reveal_path_allowed(std::string_view path, PathStyle style = kNativePathStyle);

}  // namespace obrivo
