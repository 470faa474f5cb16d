#include "closing.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "../instance_lock.hpp"
#include "../page_scripts.hpp"
#include "session_bus.hpp"

namespace obrivo::gtk {

namespace {

// The page's local-storage writes travel from the web process to the network
// process and queue there; under a burst on a busy machine, seconds of them.
// The script first tells the page's storage to take no more changes (see
// storage_guard_script), so a write made after it never succeeds. Then it
// queries through the same storage queue, which answers only after every write
// before it has been taken: once it answers, tearing the engine down loses
// nothing the page saw succeed. It runs in a world of its own, out of the
// page's reach, and reads nothing.
std::string storage_round_trip() {
  return "document.dispatchEvent(new Event('" + std::string(kClosingEvent) + "'));\n" + R"JS(
  try { await indexedDB.databases(); } catch (e) { return false; }
  return true;
)JS";
}
constexpr const char* kScriptWorld = "obrivo-close";

double seconds_since(gint64 start) { return static_cast<double>(g_get_monotonic_time() - start) / 1e6; }

// The answer is waited for as long as the engine works on it; only an engine
// that hangs (see EngineProgress) is given up.
constexpr guint kCheckMs = 250;

}  // namespace

Closing::Closing(GtkWindow* window, WebKitWebView* view, std::filesystem::path data_folder, SignalHandlers& handlers)
    : window_(window), view_(view), data_folder_(std::move(data_folder)), wait_(data_folder_) {
  handlers.connect(window, "delete-event", G_CALLBACK(on_delete), this);
  handlers.connect(view, "close", G_CALLBACK(on_view_close), this);
  handlers.connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

Closing::~Closing() {
  if (timer_) g_source_remove(timer_);
  if (settle_timer_) g_source_remove(settle_timer_);
  // An answer still on its way finds this object gone: it sees the cancellation.
  g_cancellable_cancel(settle_.get());
  g_cancellable_cancel(round_trip_.get());
}

void Closing::request() {
  if (started_) return;
  started_ = true;
  start_ = g_get_monotonic_time();
  gtk_widget_hide(GTK_WIDGET(window_));
  leave_session_bus();
  mark_closing(data_folder_);
  // First the changes the page has shown and not stored yet.
  settle_timer_ = g_timeout_add(static_cast<guint>(kPageSettleLimit.count()), on_settle_limit, this);
  const std::string script = page_settle_script(WebEngine::WebKit);
  webkit_web_view_call_async_javascript_function(view_, script.c_str(), -1, nullptr, kScriptWorld, nullptr,
                                                 settle_.get(), on_settled, this);
}

void Closing::on_settled(GObject* view, GAsyncResult* result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  [[maybe_unused]] g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto* closing = static_cast<Closing*>(self);
  if (error) {
    // Nothing more will come: waiting longer would not help.
    std::fprintf(stderr, "obrivo: the page could not confirm that its changes were stored: %s\n", error->message);
    if (!closing->wait_.page_not_answered()) return;
  } else {
    if (!closing->wait_.page_answered()) return;
    g_debug("close: the page answered after %.3f s", seconds_since(closing->start_));
  }
  if (closing->settle_timer_) g_source_remove(closing->settle_timer_);
  closing->settle_timer_ = 0;
  closing->store();
}

gboolean Closing::on_settle_limit(gpointer self) {
  auto* closing = static_cast<Closing*>(self);
  closing->settle_timer_ = 0;
  if (closing->wait_.page_not_answered()) {
    std::fprintf(stderr,
                 "obrivo: the page did not confirm within %.0f s that its changes were stored; closing anyway\n",
                 std::chrono::duration<double>(kPageSettleLimit).count());
    g_cancellable_cancel(closing->settle_.get());
    closing->store();
  }
  return G_SOURCE_REMOVE;
}

// Then the page's storage takes no more changes, and the engine catches up.
// Only now is an engine that does nothing taken for one that hangs: while the
// page waits (for the cross-page lock, say) the engine may well be idle.
void Closing::store() {
  if (done_) return;
  progress_ = std::make_unique<EngineProgress>(web_helper_processes());
  timer_ = g_timeout_add(kCheckMs, on_check, this);
  const std::string script = storage_round_trip();
  webkit_web_view_call_async_javascript_function(view_, script.c_str(), -1, nullptr, kScriptWorld, nullptr,
                                                 round_trip_.get(), on_round_trip, this);
}

void Closing::finish(const char* how) {
  if (done_) return;
  done_ = true;
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  if (settle_timer_) g_source_remove(settle_timer_);
  settle_timer_ = 0;
  g_debug("close: storage %s after %.3f s", how, seconds_since(start_));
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

gboolean Closing::on_check(gpointer self) {
  auto* closing = static_cast<Closing*>(self);
  const bool stalled = closing->progress_->stalled_for(kEngineStallLimit);
  const bool too_long = g_get_monotonic_time() - closing->start_ >=
                        std::chrono::duration_cast<std::chrono::microseconds>(kEngineBusyLimit).count();
  if (!stalled && !too_long) return G_SOURCE_CONTINUE;
  closing->timer_ = 0;
  std::fprintf(stderr, "obrivo: the page's storage did not answer while closing (%s); ending anyway\n",
               stalled ? "the web engine hangs" : "the web engine stayed busy too long");
  closing->wait_.storage_given_up();
  closing->finish("not waited for");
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
    closing->wait_.storage_given_up();
    closing->finish("not waited for (window destroyed)");
  }
}

}  // namespace obrivo::gtk
