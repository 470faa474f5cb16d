#include "app.hpp"

#include <glib-unix.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "../instance_lock.hpp"
#include "../page_origin.hpp"
#include "automation.hpp"
#include "bridge.hpp"
#include "closing.hpp"
#include "opener.hpp"
#include "scheme.hpp"
#include "shutdown.hpp"
#include "theme.hpp"
#include "window.hpp"

namespace obrivo::gtk {

namespace {

// The per-user, per-application folders of the web view's data. Local
// storage lives here, so these must never change between releases.
WebKitWebsiteDataManager* persistent_data_manager() {
  const std::string app_id(kAppId);
  g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), app_id.c_str(), nullptr);
  g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), app_id.c_str(), nullptr);
  g_debug("web data in %s", data_dir);
  return webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
}

std::optional<std::string> admin_password_setting() {
  const char* value = std::getenv("OBRIVO_ADMIN_PASSWORD");
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Start-up timeline in the debug log: milliseconds since the process began
// (static initialisation, just before main), and the main thread's processor
// time so far, which a busy machine does not inflate.
const auto kProcessStart = std::chrono::steady_clock::now();

void timeline(const char* milestone) {
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  g_debug("timeline: %s at %.1f ms (main thread cpu %.1f ms)", milestone, ms,
          static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) timeline("page committed");
  if (event == WEBKIT_LOAD_FINISHED) {
    timeline("page loaded");
    g_debug("load finished: %s", webkit_web_view_get_uri(view));
  }
}

gboolean on_first_map(GtkWidget* window, GdkEvent*, gpointer) {
  timeline("window mapped");
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(on_first_map), nullptr);
  return FALSE;
}

// The page opens no other windows: new-window requests the link script does
// not handle are dropped.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The window shows only the page's own origin. A link the user follows to the
// web, mail or telephone goes to the system's application; every other
// navigation elsewhere (a page script's, a dropped file's, a frame's) is
// dropped, so no other origin ever runs in the window.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer origin) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  bool followed_link = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                       webkit_navigation_action_is_user_gesture(action);
  switch (navigation_for(uri ? uri : "", *static_cast<const std::string*>(origin), followed_link)) {
    case Navigation::Allow: return FALSE;
    case Navigation::OpenOutside:
      g_debug("handing a followed link to the system");
      if (auto opened = open_with_system(uri); !opened) g_warning("cannot open a link: %s", opened.error().c_str());
      break;
    case Navigation::Ignore: g_debug("ignoring a navigation away from the page"); break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// How long the end of the program waits for the engine to store what the page
// wrote; it takes well under a second.
constexpr std::chrono::seconds kShutdownLimit{5};

double seconds_since(gint64 start) { return static_cast<double>(g_get_monotonic_time() - start) / 1e6; }

// Takes the engine down in order once the window has closed: the view (its web
// process), then the context and its website data manager, which lets the
// network process write out local storage and end. Ending this process first
// would take the network process down with it and lose writes the page was
// told had succeeded.
void shut_down(GtkWidget* window, WebKitWebContext* context, WebKitUserContentManager* content) {
  const gint64 start = g_get_monotonic_time();
  std::vector<pid_t> helpers = web_helper_processes();
  gtk_widget_destroy(window);  // nothing when the window is already gone
  g_object_unref(window);
  g_object_unref(content);
  g_object_unref(context);
  std::size_t left = wait_for_processes(helpers, kShutdownLimit);
  if (left)
    std::fprintf(stderr, "obrivo: %zu web engine process(es) still running after %.1f s; ending anyway\n", left,
                 seconds_since(start));
  g_debug("shutdown: %zu engine process(es) ended in %.3f s", helpers.size() - left, seconds_since(start));
}

std::string data_folder() {
  g_autofree char* dir = g_build_filename(g_get_user_data_dir(), std::string(kAppId).c_str(), nullptr);
  return dir;
}

// The application on the session bus: one copy per desktop session. A session
// driven by WebDriver is its own instance. Without a session bus it stays
// local, and the lock in the data folder alone keeps a second copy out.
GtkApplication* register_application(bool automation) {
  GtkApplication* app = gtk_application_new(std::string(kAppId).c_str(),
                                            automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error))
    g_debug("not registered on the session bus: %s", error->message);
  timeline("application registered");
  return app;
}

// The copy that holds the data folder takes its name on the session bus only
// once its window is up, so a second start early in its life waits a while
// for that name. It never takes the name itself: the copy that later starts
// reach is always the one holding the data.
constexpr int kHandOverWaitMs = 5000;
constexpr int kHandOverPollMs = 50;

bool bus_name_has_owner(GDBusConnection* bus, const char* name) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  gboolean owned = FALSE;
  if (reply) g_variant_get(reply, "(b)", &owned);
  return owned;
}

// Asks the copy running on this desktop session to show its window; false
// when none answers on the bus in time.
bool hand_over_to_running_copy() {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_debug("no session bus: %s", error->message);
    return false;
  }
  const std::string app_id(kAppId);
  for (int waited = 0; !bus_name_has_owner(bus, app_id.c_str()); waited += kHandOverPollMs) {
    if (waited >= kHandOverWaitMs) return false;
    g_usleep(kHandOverPollMs * 1000);
  }
  // Left to the process's end, which follows at once: finalising a registered
  // application that never ran only warns.
  GtkApplication* app = gtk_application_new(app_id.c_str(), G_APPLICATION_IS_LAUNCHER);
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    g_debug("cannot reach the running copy: %s", error->message);
    return false;
  }
  g_debug("already running: asking the running copy to show its window");
  g_application_activate(G_APPLICATION(app));
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  return true;
}

// A second start of the program on the same desktop session reaches this one
// through the application's bus name: show the window.
void on_activate(GApplication*, gpointer window) {
  g_debug("started again: presenting the window");
  gtk_window_present(GTK_WINDOW(window));
}

gboolean on_terminate_signal(gpointer) {
  g_debug("asked to end: closing the window");
  request_close();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options) {
  // Both parts of the window's class name the application, as its desktop entry does.
  g_set_prgname(std::string(kAppId).c_str());
  if (!gtk_init_check(nullptr, nullptr)) throw RunError("cannot open the display (is DISPLAY or WAYLAND_DISPLAY set?)");
  gdk_set_program_class(std::string(kAppId).c_str());
  g_set_application_name(std::string(kProductName).c_str());
  timeline("display open");

  // One copy per data folder, whatever the session: a second copy on the same
  // data would overwrite the first one's changes.
  const std::string folder = data_folder();
  Result<InstanceLock> lock = InstanceLock::acquire(folder);
  if (!lock) {
    // A copy running on this desktop session shows its window instead. A
    // session driven by WebDriver is its own instance and hands over nothing.
    if (!options.automation && hand_over_to_running_copy()) return 0;
    std::fprintf(stderr, "obrivo: %s\n", lock.error().c_str());
    return 1;
  }
  timeline("data folder locked");
  g_autoptr(WebKitWebsiteDataManager) data = persistent_data_manager();
  timeline("data manager created");
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  timeline("web context created");
  // One local page whose resources come from memory: no need for the larger
  // caches of a browser.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_resource_scheme(context, ctx.resources);
  timeline("web context ready");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", options.automation, nullptr));
  if (!view) throw RunError("cannot create the web view");
  timeline("web view created");
  // A page of forms and lists draws well on the CPU; accelerated compositing
  // would add a GL stack and its buffers to every process.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef OBRIVO_DEV_URL
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view), TRUE);
#endif

  GtkWidget* window = create_main_window(ctx, GTK_WIDGET(view));
  g_object_ref(window);  // kept until the engine has shut down
  timeline("window created");
  // Until the page paints, the window shows the page's background in the
  // theme the page is about to start with.
  follow_page_theme(content, window, view, folder, origin_of(ctx.window.url));
  BridgeState bridge{GTK_WINDOW(window), view, &ctx.allow_list, builder.commands, origin_of(ctx.window.url)};
  install_bridge(content, &bridge, builder.opener, admin_password_setting());
  if (options.automation) enable_automation(context, view);

  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &bridge.origin);
  handle_close_requests(GTK_WINDOW(window), view);
  guint sigterm = g_unix_signal_add(SIGTERM, on_terminate_signal, nullptr);
  guint sigint = g_unix_signal_add(SIGINT, on_terminate_signal, nullptr);

  // The page starts loading (and the web process starting) before the window
  // is realised and shown.
  webkit_web_view_load_uri(view, ctx.window.url.c_str());
  timeline("page requested");
  g_signal_connect(window, "map-event", G_CALLBACK(on_first_map), nullptr);
  gtk_widget_show_all(window);
  timeline("window shown");
  gtk_widget_grab_focus(GTK_WIDGET(view));

  // On the session bus once the page is on its way: the application's
  // start-up there takes 30-100 ms that the web engine no longer waits for.
  // A later start finds this copy and hands over to it.
  GtkApplication* app = register_application(options.automation);
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    g_debug("another copy with other data runs on this desktop session; this one keeps its own window");
  } else {
    gtk_window_set_application(GTK_WINDOW(window), app);
    g_signal_connect(app, "activate", G_CALLBACK(on_activate), window);
  }
  gtk_main();

  g_source_remove(sigterm);
  g_source_remove(sigint);
  shut_down(window, context, content);
  // The application object lives as long as the process: GLib warns when one
  // that registered on the bus is finalized outside g_application_run.
  return 0;
}

}  // namespace obrivo::gtk
