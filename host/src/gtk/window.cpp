/*
 * Builds the top-level window from the context's window settings and icon, adds the given content
 * and returns the window without showing it.
 */
#include "window.hpp"

namespace obrivo::gtk {

GtkWidget* create_main_window(const AppContext& ctx, GtkWidget* content) {
  const WindowConfig& cfg = ctx.window;
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_widget_set_name(widget, cfg.label.c_str());
  gtk_window_set_title(window, cfg.title.c_str());
  gtk_window_set_default_size(window, cfg.width, cfg.height);
  GdkGeometry limits{};
  limits.min_width = cfg.min_width;
  limits.min_height = cfg.min_height;
  // Only the minimum size takes effect: with GDK_HINT_MIN_SIZE alone, GTK ignores the other
  // geometry fields.
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, cfg.resizable);
  if (cfg.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);

  // The icon bytes are read in place as 8-bit RGBA rows of 32 × 4 = 128 bytes. With no destroy
  // function, the pixbuf never frees them.
  g_autoptr(GdkPixbuf) icon =
      gdk_pixbuf_new_from_data(ctx.window_icon.data(), GDK_COLORSPACE_RGB, TRUE, 8, kWindowIconSize, kWindowIconSize,
                               kWindowIconSize * 4, nullptr, nullptr);
  gtk_window_set_icon(window, icon);

  gtk_container_add(GTK_CONTAINER(window), content);
  return widget;
}

}  // namespace obrivo::gtk
