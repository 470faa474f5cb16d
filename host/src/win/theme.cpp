/*
 * Keeps the native window's background brush, title bar and invalidation in step with the theme
 * WindowTheme decides on. The constructor reads the system's app mode from the registry and paints
 * the starting theme. on_report passes the page's reports to WindowTheme and repaints only when a
 * change comes back. A registered callback hears of every new colour.
 */
#include "theme.hpp"

#include <dwmapi.h>

#include <cstdio>
#include <string>
#include <utility>

namespace obrivo::win {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE (Windows 10 20H1 and later).
constexpr DWORD kDarkTitleBar = 20;

// The system's app mode: HKCU\...\Themes\Personalize AppsUseLightTheme = 0.
bool system_prefers_dark() {
  // Starts as 1 (light), so a missing or unreadable value gives false and the window starts light
  // unless a stored hint says otherwise.
  DWORD light = 1;
  DWORD size = sizeof light;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
    return false;
  return light == 0;
}

COLORREF colour_of(Theme theme) {
  // "#rrggbb"
  const std::string_view hex = background_colour(theme);
  // Skips the '#' and reads six hex digits. For example, "#09090b" gives 0x09090b, which becomes
  // RGB(9, 9, 11).
  unsigned rgb = static_cast<unsigned>(std::stoul(std::string(hex.substr(1)), nullptr, 16));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

ThemeWatch::ThemeWatch(HWND window, std::filesystem::path data_folder)
    : window_(window), state_(std::move(data_folder), system_prefers_dark()) {
  paint(state_.painted());
}

ThemeWatch::~ThemeWatch() {
  if (brush_) DeleteObject(brush_);
}

// The old brush is deleted before a new one replaces it, so repeated theme changes do not leak GDI
// brushes.
void ThemeWatch::paint(Theme theme) {
  colour_ = colour_of(theme);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(colour_);
  BOOL dark = theme == Theme::Dark;
  DwmSetWindowAttribute(window_, kDarkTitleBar, &dark, sizeof dark);
  // Invalidating with erase set makes the next paint redraw the whole client area with the new
  // brush.
  InvalidateRect(window_, nullptr, TRUE);
  if (changed_) changed_(changed_data_, colour_);
}

void ThemeWatch::on_report(std::string_view text) {
  WindowTheme::Change change = state_.on_report(text);
  // A hint that cannot be written is only reported on stderr; the window still repaints if the
  // shown theme changed.
  if (!change.hint_error.empty())
    std::fprintf(stderr, "obrivo: cannot keep the theme for the next start: %s\n", change.hint_error.c_str());
  if (change.paint) paint(*change.paint);
}

}  // namespace obrivo::win
