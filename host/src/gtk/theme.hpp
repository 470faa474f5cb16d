// The window's colours before the page has painted: the page's background in
// the theme it is about to show, so the window never opens in the other one.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "../window_theme.hpp"

namespace obrivo::gtk {

// Paints the window and the web view in the page's background for the theme
// the page is about to start with (the choice it reported last time, kept in
// data_folder, or else the system's preference), until the page paints; then
// keeps the hint and the background in step with the page. Needs the display
// open; the window and view must last as long as the manager.
void follow_page_theme(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
                       const std::string& data_folder, const std::string& origin);

}  // namespace obrivo::gtk
