// Lets WebKitWebDriver drive the window when started with --automation.
#pragma once

#include <webkit2/webkit2.h>

namespace obrivo::gtk {

// Allows automation on the context; a session gets the application name
// "Obrivo" (the WebDriver browserName) and drives the given view.
void enable_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace obrivo::gtk
