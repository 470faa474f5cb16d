// Ownership of GLib objects and signal handlers for the window's owner: a
// reference is released, and a handler disconnected, when its owner goes.
#pragma once

#include <glib-object.h>

#include <memory>
#include <vector>

namespace obrivo::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

// One strong reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Signal handlers connected on behalf of one owner. They are disconnected,
// newest first, when the owner goes or asks; an instance that is already gone
// is skipped (each handler keeps a weak reference to its instance).
class SignalHandlers {
 public:
  SignalHandlers() = default;
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;
  ~SignalHandlers() { disconnect_all(); }

  void connect(gpointer instance, const char* signal, GCallback callback, gpointer data);
  void disconnect_all();

 private:
  struct Handler {
    Handler(gpointer instance, gulong handler_id) : id(handler_id) { g_weak_ref_init(&object, instance); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    ~Handler() { g_weak_ref_clear(&object); }
    GWeakRef object;
    gulong id;
  };
  std::vector<std::unique_ptr<Handler>> handlers_;
};

}  // namespace obrivo::gtk
