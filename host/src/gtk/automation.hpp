// Lets WebKitWebDriver drive the window when started with --automation.
#pragma once

#include <webkit2/webkit2.h>

#include "gobject.hpp"

namespace obrivo::gtk {

// Allows automation on the context; a session gets the application name
// "Obrivo" (the WebDriver browserName) and drives the given view. The
// handler goes into the owner's list.
void enable_automation(WebKitWebContext* context, WebKitWebView* view, SignalHandlers& handlers);

}  // namespace obrivo::gtk
