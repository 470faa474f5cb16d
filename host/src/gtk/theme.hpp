// The window's colours before the page has painted: the page's background in
// the theme it is about to show, so the window never opens in the other one.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "../window_theme.hpp"
#include "gobject.hpp"

namespace obrivo::gtk {

// Paints the window and the web view in the page's background for the theme
// the page is about to start with (the choice it reported last time, kept in
// data_folder, or else the system's preference), until the page paints; then
// keeps the hint and the background in step with the page. Needs the display
// open; the window, view and manager must outlive the watch, and its handler
// goes into the owner's list.
class ThemeWatch {
 public:
  ThemeWatch(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
             std::filesystem::path data_folder, SignalHandlers& handlers);
  ThemeWatch(const ThemeWatch&) = delete;
  ThemeWatch& operator=(const ThemeWatch&) = delete;

 private:
  static void on_report(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer self);
  void paint(Theme theme);

  GtkWidget* window_;
  WebKitWebView* view_;
  WindowTheme state_;
  GObjectPtr<GtkCssProvider> css_{gtk_css_provider_new()};
};

}  // namespace obrivo::gtk
