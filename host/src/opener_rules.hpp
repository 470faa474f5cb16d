// Which addresses and paths the opener accepts from the page.
#pragma once

#include <filesystem>
#include <string_view>

namespace obrivo {

// True when the address matches "mailto:*", "tel:*", "http://*" or "https://*"
// and is one address as written: valid UTF-8 without control characters
// (C0, DEL, C1 such as U+0085), spaces, line or paragraph separators (U+2028,
// U+2029) or direction marks; a web address also carries no credentials
// ("https://trusted.example@evil.example/") and no backslash.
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

// The user's own folders: $HOME on Linux, %USERPROFILE% on Windows; empty when unset.
std::filesystem::path user_home();

// True when the path names a file or folder that exists and lies, once links
// and "." or ".." are resolved, strictly inside `home` (itself resolved).
bool reveal_target_allowed(std::string_view path, const std::filesystem::path& home);

}  // namespace obrivo
