#include "main_window.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "../close_wait.hpp"
#include "../page_origin.hpp"
#include "../page_scripts.hpp"
#include "app.hpp"
#include "automation.hpp"
#include "opener.hpp"
#include "scheme.hpp"
#include "timeline.hpp"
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

void on_activate(GApplication*, gpointer window) {
  g_debug("started again: presenting the window");
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

MainWindow::MainWindow(const AppBuilder& builder, const AppContext& ctx, const std::filesystem::path& data_folder,
                       bool automation) {
  g_autoptr(WebKitWebsiteDataManager) data = persistent_data_manager();
  timeline("data manager created");
  context_.reset(webkit_web_context_new_with_website_data_manager(data));
  timeline("web context created");
  // One local page whose resources come from memory: no need for the larger
  // caches of a browser.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_resource_scheme(context_.get(), ctx.resources);
  timeline("web context ready");

  content_.reset(webkit_user_content_manager_new());
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                       content_.get(), "is-controlled-by-automation", automation, nullptr));
  if (!view_) throw RunError("cannot create the web view");
  timeline("web view created");
  // A page of forms and lists draws well on the CPU; accelerated compositing
  // would add a GL stack and its buffers to every process.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef OBRIVO_DEV_URL
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view_), TRUE);
#endif

  GtkWidget* window = create_main_window(ctx, GTK_WIDGET(view_));
  window_.reset(GTK_WIDGET(g_object_ref(window)));  // kept until the engine has shut down
  timeline("window created");
  const std::string origin = origin_of(ctx.window.url);
  // Until the page paints, the window shows the page's background in the
  // theme the page is about to start with.
  theme_ = std::make_unique<ThemeWatch>(content_.get(), window, view_, data_folder, handlers_);
  bridge_ = BridgeState{GTK_WINDOW(window), view_, &ctx.allow_list, builder.commands, origin};
  install_bridge(content_.get(), &bridge_,
                 PageSettings{origin, admin_password_setting(), take_unconfirmed_close_mark(data_folder)}, handlers_);
  if (automation) enable_automation(context_.get(), view_, handlers_);

  handlers_.connect(view_, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  handlers_.connect(view_, "create", G_CALLBACK(on_create), nullptr);
  handlers_.connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), &bridge_.origin);
  closing_ = std::make_unique<Closing>(GTK_WINDOW(window), view_, data_folder, handlers_);

  // The page starts loading (and the web process starting) before the window
  // is realised and shown.
  webkit_web_view_load_uri(view_, ctx.window.url.c_str());
  timeline("page requested");
}

void MainWindow::show() {
  handlers_.connect(window_.get(), "map-event", G_CALLBACK(on_first_map), nullptr);
  gtk_widget_show_all(window_.get());
  timeline("window shown");
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void MainWindow::attach_to(GtkApplication* app) {
  gtk_window_set_application(GTK_WINDOW(window_.get()), app);
  handlers_.connect(app, "activate", G_CALLBACK(on_activate), window_.get());
}

MainWindow::~MainWindow() {
  // Nothing of this object answers the engine's last signals.
  handlers_.disconnect_all();
  if (window_) gtk_widget_destroy(window_.get());  // nothing when the window is already gone
  // The members go in reverse order: the window's last reference, then the
  // content manager, then the context.
}

}  // namespace obrivo::gtk
