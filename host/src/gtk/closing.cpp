#include "closing.hpp"

#include <cstdio>

#include "session_bus.hpp"

namespace obrivo::gtk {

namespace {

// The page's local-storage writes travel from the web process to the network
// process and queue there. A query through the same storage queue answers only
// after every write before it has been taken, so once it answers, tearing the
// engine down loses nothing the page saw succeed. It runs in a world of its
// own, out of the page's reach, and reads nothing.
constexpr const char* kStorageRoundTrip = R"JS(
  try { await indexedDB.databases(); } catch (e) { return false; }
  return true;
)JS";
constexpr const char* kScriptWorld = "obrivo-close";

// A page whose storage hangs must not keep the program alive.
constexpr guint kRoundTripLimitMs = 3000;

}  // namespace

Closing::Closing(GtkWindow* window, WebKitWebView* view, SignalHandlers& handlers) : window_(window), view_(view) {
  handlers.connect(window, "delete-event", G_CALLBACK(on_delete), this);
  handlers.connect(view, "close", G_CALLBACK(on_view_close), this);
  handlers.connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

Closing::~Closing() {
  if (timer_) g_source_remove(timer_);
  // An answer still on its way finds this object gone: it sees the cancellation.
  g_cancellable_cancel(round_trip_.get());
}

void Closing::request() {
  if (started_) return;
  started_ = true;
  start_ = g_get_monotonic_time();
  gtk_widget_hide(GTK_WIDGET(window_));
  leave_session_bus();
  timer_ = g_timeout_add(kRoundTripLimitMs, on_round_trip_timeout, this);
  webkit_web_view_call_async_javascript_function(view_, kStorageRoundTrip, -1, nullptr, kScriptWorld, nullptr,
                                                 round_trip_.get(), on_round_trip, this);
}

void Closing::finish(const char* how) {
  if (done_) return;
  done_ = true;
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  g_debug("close: storage %s after %.3f s", how, static_cast<double>(g_get_monotonic_time() - start_) / 1e6);
  gtk_main_quit();
}

void Closing::on_round_trip(GObject* view, GAsyncResult* result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  // The answer is held only so that it is freed.
  [[maybe_unused]] g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  if (error) g_debug("close: storage round trip failed: %s", error->message);
  static_cast<Closing*>(self)->finish("caught up");
}

gboolean Closing::on_round_trip_timeout(gpointer self) {
  auto* closing = static_cast<Closing*>(self);
  closing->timer_ = 0;
  std::fprintf(stderr, "obrivo: the page's storage did not answer in time while closing\n");
  closing->finish("timed out");
  return G_SOURCE_REMOVE;
}

gboolean Closing::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<Closing*>(self)->request();
  return TRUE;  // the window is destroyed at shutdown, in order
}

void Closing::on_view_close(WebKitWebView*, gpointer self) { static_cast<Closing*>(self)->request(); }

// Anything else that destroys the window ends the loop at once.
void Closing::on_destroy(GtkWidget*, gpointer self) {
  auto* closing = static_cast<Closing*>(self);
  if (!closing->started_) {
    closing->started_ = true;
    closing->finish("not waited for (window destroyed)");
  }
}

}  // namespace obrivo::gtk
