// Closing the window: the window goes away at once, but the event loop ends
// only once the page's storage has taken every write the page made.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace obrivo::gtk {

// Closing the window (by the user, the window manager or the web view's own
// close request) hides it, lets storage catch up, then quits the event loop.
void handle_close_requests(GtkWindow* window, WebKitWebView* view);

// Closes the window in the same order, as if the user had (on SIGTERM, say).
void request_close();

}  // namespace obrivo::gtk
