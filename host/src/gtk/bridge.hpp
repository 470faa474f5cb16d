// The command bridge between the page and the host.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "../commands.hpp"
#include "gobject.hpp"

namespace obrivo::gtk {

struct BridgeState {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  const AllowList* allow = nullptr;
  AppCommandHandler app = nullptr;
  std::string origin;  // the page's origin: the only one the bridge serves
};

// Adds a document-start script for the top frame's documents of the page's
// origin only, in the given script world (the page's own when null).
void add_page_script(WebKitUserContentManager* manager, const std::string& source, const std::string& origin,
                     const char* world);

// Adds the document-start scripts and the message handler to the manager;
// the handler goes into the owner's list and the state must outlive it. The
// page learns whether the last close ended unconfirmed (see bridge_script).
void install_bridge(WebKitUserContentManager* manager, BridgeState* state,
                    const std::optional<std::string>& admin_password, bool last_close_unconfirmed,
                    SignalHandlers& handlers);

}  // namespace obrivo::gtk
