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

// The session bus, or null without one (the caller unrefs it).
GDBusConnection* session_bus();

// Whether a copy is on the bus under the application's name: one that holds
// the data folder and is not closing.
bool running_copy_on_bus(GDBusConnection* bus);

// Asks the copy on the bus to show its window; false when it cannot be reached.
bool hand_over_to_running_copy(GDBusConnection* bus);

// Gives up the application's name once the window closes: a later start must
// not hand over to a copy that is ending, but wait for it and open its own.
void leave_session_bus();

}  // namespace obrivo::gtk
