#include "closing.hpp"

#include <cstdio>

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

struct Closing {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  bool started = false;
  bool done = false;
  guint timer = 0;
  gint64 start = 0;
};

Closing closing;

void finish(const char* how) {
  if (closing.done) return;
  closing.done = true;
  if (closing.timer) g_source_remove(closing.timer);
  closing.timer = 0;
  g_debug("close: storage %s after %.3f s", how, static_cast<double>(g_get_monotonic_time() - closing.start) / 1e6);
  gtk_main_quit();
}

void on_round_trip(GObject* view, GAsyncResult* result, gpointer) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (error) g_debug("close: storage round trip failed: %s", error->message);
  finish("caught up");
}

gboolean on_round_trip_timeout(gpointer) {
  closing.timer = 0;
  std::fprintf(stderr, "obrivo: the page's storage did not answer in time while closing\n");
  finish("timed out");
  return G_SOURCE_REMOVE;
}

void begin_close(GtkWindow* window, WebKitWebView* view) {
  if (closing.started) return;
  closing.started = true;
  closing.start = g_get_monotonic_time();
  gtk_widget_hide(GTK_WIDGET(window));
  closing.timer = g_timeout_add(kRoundTripLimitMs, on_round_trip_timeout, nullptr);
  webkit_web_view_call_async_javascript_function(view, kStorageRoundTrip, -1, nullptr, kScriptWorld, nullptr, nullptr,
                                                 on_round_trip, nullptr);
}

gboolean on_delete(GtkWidget* window, GdkEvent*, gpointer view) {
  begin_close(GTK_WINDOW(window), WEBKIT_WEB_VIEW(view));
  return TRUE;  // the window is destroyed at shutdown, in order
}

void on_view_close(WebKitWebView* view, gpointer window) { begin_close(GTK_WINDOW(window), view); }

// Anything else that destroys the window ends the loop at once.
void on_destroy(GtkWidget*, gpointer) {
  if (!closing.started) {
    closing.started = true;
    finish("not waited for (window destroyed)");
  }
}

}  // namespace

void handle_close_requests(GtkWindow* window, WebKitWebView* view) {
  closing.window = window;
  closing.view = view;
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), view);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), window);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), nullptr);
}

void request_close() {
  if (closing.window) begin_close(closing.window, closing.view);
}

}  // namespace obrivo::gtk
