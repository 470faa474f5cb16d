#include "session_bus.hpp"

#include <string>

#include "../identity.hpp"
#include "timeline.hpp"

namespace obrivo::gtk {

namespace {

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

}  // namespace

GtkApplication* register_application(bool automation) {
  GtkApplication* app = gtk_application_new(std::string(kAppId).c_str(),
                                            automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error))
    g_debug("not registered on the session bus: %s", error->message);
  timeline("application registered");
  return app;
}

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

}  // namespace obrivo::gtk
