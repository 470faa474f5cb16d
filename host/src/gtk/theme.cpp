#include "theme.hpp"

#include "../page_scripts.hpp"
#include "bridge.hpp"

namespace obrivo::gtk {

namespace {

struct ThemeWatch {
  GtkWidget* window;
  WebKitWebView* view;
  std::string data_folder;
  std::optional<Theme> hint;
  Theme painted;
};

GtkCssProvider* window_background_css() {
  static GtkCssProvider* css = gtk_css_provider_new();
  return css;
}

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

void paint_background(GtkWidget* window, WebKitWebView* view, Theme theme) {
  const std::string colour(background_colour(theme));
  GdkRGBA rgba{};
  gdk_rgba_parse(&rgba, colour.c_str());
  webkit_web_view_set_background_color(view, &rgba);
  GtkCssProvider* css = window_background_css();
  const std::string rule = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void on_theme_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer user_data) {
  auto* watch = static_cast<ThemeWatch*>(user_data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  g_autofree char* text = jsc_value_to_string(value);
  auto report = parse_theme_report(text ? text : "");
  if (!report) return;
  if (report->stored != watch->hint) {
    if (auto written = write_theme_hint(watch->data_folder, report->stored); !written)
      g_warning("cannot keep the theme for the next start: %s", written.error().c_str());
    watch->hint = report->stored;
  }
  if (report->shown != watch->painted) {
    paint_background(watch->window, watch->view, report->shown);
    watch->painted = report->shown;
  }
}

}  // namespace

void follow_page_theme(WebKitUserContentManager* manager, GtkWidget* window, WebKitWebView* view,
                       const std::string& data_folder, const std::string& origin) {
  const std::optional<Theme> stored = read_theme_hint(data_folder);
  const Theme theme = expected_theme(stored);
  paint_background(window, view, theme);
  // Lives as long as the process, as the window does.
  auto* watch = new ThemeWatch{window, view, data_folder, stored, theme};
  const std::string handler(kThemeHandler);
  const std::string world(kThemeWorld);
  g_signal_connect(manager, ("script-message-received::" + handler).c_str(), G_CALLBACK(on_theme_report), watch);
  webkit_user_content_manager_register_script_message_handler_in_world(manager, handler.c_str(), world.c_str());
  add_page_script(manager, theme_watch_script(origin, kThemeKey), origin, world.c_str());
}

}  // namespace obrivo::gtk
