// The command bridge between the page and the host.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "../commands.hpp"
#include "../page_scripts.hpp"
#include "gobject.hpp"

namespace obrivo::gtk {

struct BridgeState {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  const AllowList* allow = nullptr;
  AppCommandHandler app = nullptr;
  std::string origin;  // the page's origin: the only one the bridge serves
};

// Adds every document-start script (document_start_scripts) and the
// bridge's message handler to the manager; the handler goes into the owner's
// list and the state must outlive it. The theme watch's handler is its own.
void install_bridge(WebKitUserContentManager* manager, BridgeState* state, const PageSettings& page,
                    SignalHandlers& handlers);

}  // namespace obrivo::gtk
