#include "theme.hpp"

#include <utility>

#include "../page_scripts.hpp"

namespace obrivo::gtk {

namespace {

// The theme the page will start with: the stored choice, or else the
// system's preference as the web view reads it. Needs the display open.
Theme expected_theme(std::optional<Theme> stored) {
  gboolean prefer_dark = FALSE;
  g_autofree char* gtk_theme = nullptr;
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &gtk_theme, nullptr);
  const char* env = g_getenv("GTK_THEME");
  bool system_dark = system_prefers_dark(prefer_dark, gtk_theme ? gtk_theme : "", env ? env : "");
  Theme theme = starting_theme(stored, system_dark);
  g_debug("opening in the %s theme (stored choice: %s, system prefers dark: %s)",
          std::string(theme_name(theme)).c_str(), stored ? std::string(theme_name(*stored)).c_str() : "none",
          system_dark ? "yes" : "no");
  return theme;
}

}  // namespace

ThemeWatch::ThemeWatch(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
                       std::filesystem::path data_folder, SignalHandlers& handlers)
    : window_(window), view_(view), data_folder_(std::move(data_folder)), hint_(read_theme_hint(data_folder_)) {
  painted_ = expected_theme(hint_);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  paint(painted_);
  const std::string handler(kThemeHandler);
  const std::string world(kThemeWorld);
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
  if (!jsc_value_is_string(value)) return;
  g_autofree char* text = jsc_value_to_string(value);
  auto report = parse_theme_report(text ? text : "");
  if (!report) return;
  if (report->stored != watch->hint_) {
    if (auto written = write_theme_hint(watch->data_folder_, report->stored); !written)
      g_warning("cannot keep the theme for the next start: %s", written.error().c_str());
    watch->hint_ = report->stored;
  }
  if (report->shown != watch->painted_) {
    watch->paint(report->shown);
    watch->painted_ = report->shown;
  }
}

}  // namespace obrivo::gtk
