// The application on the desktop session's bus: one window per desktop
// session, which a later start reaches and brings to the front.
#pragma once

#include <gtk/gtk.h>

namespace obrivo::gtk {

// Registers the application on the session bus. A session driven by WebDriver
// is its own instance. Without a session bus it stays local, and the lock in
// the data folder alone keeps a second copy out. The application object lives
// as long as the process: GLib warns when one that registered on the bus is
// finalized outside g_application_run.
GtkApplication* register_application(bool automation);

// Asks the copy running on this desktop session to show its window, waiting a
// while for it to appear on the bus; false when none answers in time.
bool hand_over_to_running_copy();

}  // namespace obrivo::gtk
