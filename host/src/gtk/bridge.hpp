// The command bridge between the page and the host.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "../commands.hpp"

namespace obrivo::gtk {

struct BridgeState {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  const AllowList* allow = nullptr;
  AppCommandHandler app = nullptr;
  std::string origin;  // the page's origin: the only one the bridge serves
};

// Adds the document-start scripts and the message handler to the manager.
// The state must outlive the manager.
void install_bridge(WebKitUserContentManager* manager, BridgeState* state, bool opener,
                    const std::optional<std::string>& admin_password);

}  // namespace obrivo::gtk
