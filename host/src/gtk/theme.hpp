// The window's colours before the page has painted: the page's background in
// the theme it is about to show, so the window never opens in the other one.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "../window_theme.hpp"

namespace obrivo::gtk {

// The theme the page will start with: the choice it reported last time (kept
// in data_folder), or else the system's preference as the web view reads it.
// Needs the display open.
Theme expected_theme(const std::string& data_folder);

// Paints the window and the web view (until the page paints) in the page's
// background for the theme.
void paint_background(GtkWidget* window, WebKitWebView* view, Theme theme);

// Keeps the theme hint in data_folder and the window's background in step
// with the page; the window and view must last as long as the manager.
void watch_page_theme(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
                      const std::string& data_folder, const std::string& origin, Theme painted);

}  // namespace obrivo::gtk
