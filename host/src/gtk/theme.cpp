/*
 * Keeps the window's background in step with the page's theme. The constructor reads the system's
 * dark preference and paints the web view's background and a window CSS rule in the starting
 * theme. It then listens for the page's reports in its script world. Each report goes to the
 * WindowTheme state, which may ask for a repaint or report that the hint for the next start could
 * not be stored.
 */
#include "theme.hpp"

#include <utility>

#include "../page_scripts.hpp"

namespace obrivo::gtk {

namespace {

// The system's preference as the web view reads it. Needs the display open.
bool system_dark() {
  gboolean prefer_dark = FALSE;
  g_autofree char* gtk_theme = nullptr;
  // Without default settings, both GTK values keep their defaults: not dark and no theme name.
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &gtk_theme, nullptr);
  const char* env = g_getenv("GTK_THEME");
  return system_prefers_dark(prefer_dark, gtk_theme ? gtk_theme : "", env ? env : "");
}

}  // namespace

ThemeWatch::ThemeWatch(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
                       std::filesystem::path data_folder, SignalHandlers& handlers)
    : window_(window), view_(view), state_(std::move(data_folder), system_dark()) {
  g_debug("opening in the %s theme (stored choice: %s)", std::string(theme_name(state_.painted())).c_str(),
          state_.stored() ? std::string(theme_name(*state_.stored())).c_str() : "none");
  // The provider is added once; paint replaces its rule, so later repaints need no new provider.
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  paint(state_.painted());
  const std::string handler(kThemeHandler);
  const std::string world(kThemeWorld);
  // The signal detail carries the handler name, so only that handler's messages reach on_report.
  handlers.connect(manager, ("script-message-received::" + handler).c_str(), G_CALLBACK(on_report), this);
  webkit_user_content_manager_register_script_message_handler_in_world(manager, handler.c_str(), world.c_str());
}

void ThemeWatch::paint(Theme theme) {
  const std::string colour(background_colour(theme));
  GdkRGBA rgba{};
  gdk_rgba_parse(&rgba, colour.c_str());
  webkit_web_view_set_background_color(view_, &rgba);
  const std::string rule = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(css_.get(), rule.c_str(), -1, nullptr);
}

void ThemeWatch::on_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* watch = static_cast<ThemeWatch*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Only string reports are read; anything else leaves the theme as it is.
  if (!jsc_value_is_string(value)) return;
  g_autofree char* text = jsc_value_to_string(value);
  WindowTheme::Change change = watch->state_.on_report(text ? text : "");
  if (!change.hint_error.empty()) g_warning("cannot keep the theme for the next start: %s", change.hint_error.c_str());
  if (change.paint) watch->paint(*change.paint);
}

}  // namespace obrivo::gtk
