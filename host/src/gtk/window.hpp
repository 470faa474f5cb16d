// The window "main": title, size limits, position and icon.
#pragma once

#include <gtk/gtk.h>

#include "../context.hpp"

namespace obrivo::gtk {

GtkWidget* create_main_window(const AppContext& ctx, GtkWidget* content);

}  // namespace obrivo::gtk
