// The window's colours before the page has painted: the page's background in
// the theme it is about to show, and a dark title bar with the dark theme.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string_view>

#include "../window_theme.hpp"

namespace obrivo::win {

// Paints the window in the page's background for the theme the page is
// about to start with (the choice it reported last time, kept in
// data_folder, or else the system's app mode), until the page paints; then
// keeps the hint, the background and the title bar in step with the page's
// reports.
class ThemeWatch {
 public:
  ThemeWatch(HWND window, std::filesystem::path data_folder);
  ThemeWatch(const ThemeWatch&) = delete;
  ThemeWatch& operator=(const ThemeWatch&) = delete;
  ~ThemeWatch();

  // A report from the page's theme watch script: "<stored> <shown>".
  void on_report(std::string_view text);
  // The background as 0x00bbggrr, and its brush for WM_ERASEBKGND.
  COLORREF colour() const { return colour_; }
  HBRUSH brush() const { return brush_; }
  // Called with the new colour whenever it changes (the web view's default
  // background follows it).
  void on_change(void (*callback)(void*, COLORREF), void* data) {
    changed_ = callback;
    changed_data_ = data;
  }

 private:
  void paint(Theme theme);

  HWND window_;
  WindowTheme state_;
  COLORREF colour_ = 0;
  HBRUSH brush_ = nullptr;
  void (*changed_)(void*, COLORREF) = nullptr;
  void* changed_data_ = nullptr;
};

}  // namespace obrivo::win
