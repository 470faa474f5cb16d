// Closing the window: the window goes away at once, the page finishes the
// changes it has already shown (bounded: see close_wait.hpp), then its
// storage takes no more changes, and the event loop ends only once the engine
// has taken every change the page made before.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>

#include "../close_wait.hpp"
#include "gobject.hpp"
#include "shutdown.hpp"

namespace obrivo::gtk {

class Closing {
 public:
  // Closing the window (by the user, the window manager or the web view's own
  // close request) hides it, lets storage catch up, then quits the event
  // loop. The handlers go into the owner's list; window and view outlive this.
  // The data folder is marked closing meanwhile (see mark_closing).
  Closing(GtkWindow* window, WebKitWebView* view, std::filesystem::path data_folder, SignalHandlers& handlers);
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;
  ~Closing();

  // Closes the window in the same order, as if the user had (on SIGTERM, say).
  void request();

 private:
  static gboolean on_delete(GtkWidget* window, GdkEvent* event, gpointer self);
  static void on_view_close(WebKitWebView* view, gpointer self);
  static void on_destroy(GtkWidget* window, gpointer self);
  static void on_settled(GObject* view, GAsyncResult* result, gpointer self);
  static gboolean on_settle_limit(gpointer self);
  static void on_round_trip(GObject* view, GAsyncResult* result, gpointer self);
  static gboolean on_check(gpointer self);
  void store();
  void finish(const char* how);

  GtkWindow* window_;
  WebKitWebView* view_;
  std::filesystem::path data_folder_;
  CloseWait wait_;
  GObjectPtr<GCancellable> settle_{g_cancellable_new()};
  GObjectPtr<GCancellable> round_trip_{g_cancellable_new()};
  bool started_ = false;
  bool done_ = false;
  guint timer_ = 0;
  guint settle_timer_ = 0;
  gint64 start_ = 0;
  std::unique_ptr<EngineProgress> progress_;
};

}  // namespace obrivo::gtk
