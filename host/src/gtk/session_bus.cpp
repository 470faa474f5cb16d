/*
 * Handles single-instance behaviour on the session bus. register_application claims the
 * application's name unless automation asks for a non-unique instance. running_copy_on_bus asks
 * the bus daemon whether that name has an owner, hand_over_to_running_copy registers a launcher
 * that activates the owner, and leave_session_bus gives the name up. Bus failures are logged at
 * debug level and read as no bus or no owner.
 */
#include "session_bus.hpp"

#include <string>

#include "../identity.hpp"
#include "timeline.hpp"

namespace obrivo::gtk {

namespace {

bool bus_name_has_owner(GDBusConnection* bus, const char* name) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  gboolean owned = FALSE;
  // A failed or timed-out call leaves owned false, so a missing answer counts as no running copy.
  if (reply) g_variant_get(reply, "(b)", &owned);
  return owned;
}

}  // namespace

GtkApplication* register_application(bool automation) {
  GtkApplication* app = gtk_application_new(std::string(kAppId).c_str(),
                                            automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
  g_autoptr(GError) error = nullptr;
  // The application is returned even when registration fails.
  if (!g_application_register(G_APPLICATION(app), nullptr, &error))
    g_debug("not registered on the session bus: %s", error->message);
  timeline("application registered");
  return app;
}

GDBusConnection* session_bus() {
  g_autoptr(GError) error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) g_debug("no session bus: %s", error->message);
  return bus;
}

bool running_copy_on_bus(GDBusConnection* bus) { return bus_name_has_owner(bus, std::string(kAppId).c_str()); }

bool hand_over_to_running_copy(GDBusConnection* bus) {
  g_autoptr(GError) error = nullptr;
  // Left to the process's end, which follows at once: finalising a registered
  // application that never ran only warns.
  GtkApplication* app = gtk_application_new(std::string(kAppId).c_str(), G_APPLICATION_IS_LAUNCHER);
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    g_debug("cannot reach the running copy: %s", error->message);
    return false;
  }
  g_debug("already running: asking the running copy to show its window");
  g_application_activate(G_APPLICATION(app));
  // Flushing sends the activation before this process exits, which follows the return.
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  return true;
}

void leave_session_bus() {
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "ReleaseName", g_variant_new("(s)", std::string(kAppId).c_str()),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  guint32 outcome = 0;
  // A failed call leaves outcome at 0, and that is logged as it is.
  if (reply) g_variant_get(reply, "(u)", &outcome);
  // 1: released; 2: not known; 3: held by another copy (with other data).
  g_debug("closing: left the session bus (%u)", outcome);
}

}  // namespace obrivo::gtk
