/*
 * Records each connected signal handler with a weak reference to its instance, so all of them can
 * later be disconnected newest first.
 */
#include "gobject.hpp"

namespace obrivo::gtk {

void SignalHandlers::connect(gpointer instance, const char* signal, GCallback callback, gpointer data) {
  gulong id = g_signal_connect(instance, signal, callback, data);
  handlers_.push_back(std::make_unique<Handler>(instance, id));
}

void SignalHandlers::disconnect_all() {
  while (!handlers_.empty()) {
    Handler& handler = *handlers_.back();
    // g_weak_ref_get gives a strong reference, released below, or null once the instance has been
    // finalised.
    if (gpointer instance = g_weak_ref_get(&handler.object)) {
      // A handler may have disconnected itself (a one-time handler).
      if (g_signal_handler_is_connected(instance, handler.id)) g_signal_handler_disconnect(instance, handler.id);
      g_object_unref(instance);
    }
    handlers_.pop_back();
  }
}

}  // namespace obrivo::gtk
