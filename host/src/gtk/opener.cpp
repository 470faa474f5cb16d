/*
 * Opens addresses with the desktop's default application and shows files in the file manager.
 * reveal_in_file_manager asks the file manager over the session bus to select the item. When there
 * is no bus, or the asynchronous call fails, it opens the item's folder instead. The folder's
 * address travels to the callback as its user data.
 */
#include "opener.hpp"

#include <gio/gio.h>

namespace obrivo::gtk {

namespace {

Failure failure_of(const GError* error) { return fail(error && error->message ? error->message : "unknown error"); }

Result<> launch_uri(const char* uri) {
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) return failure_of(error);
  return {};
}

void show_items_done(GObject* source, GAsyncResult* result, gpointer user_data) {
  g_autofree char* folder_uri = static_cast<char*>(user_data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) return;
  // No file manager answers on the bus: open the folder instead.
  g_debug("file manager interface unavailable (%s); opening the folder", error->message);
  if (auto opened = launch_uri(folder_uri); !opened) g_warning("cannot open the folder: %s", opened.error().c_str());
}

}  // namespace

Result<> open_with_system(const std::string& url) { return launch_uri(url.c_str()); }

Result<> reveal_in_file_manager(const std::string& path) {
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return fail("no such file or folder");
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autoptr(GFile) parent = g_file_get_parent(file);
  g_autofree char* item_uri = g_file_get_uri(file);
  // A path with no parent, such as the root, opens itself as the folder.
  g_autofree char* folder_uri = parent ? g_file_get_uri(parent) : g_strdup(item_uri);

  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return launch_uri(folder_uri);
  const char* uris[] = {item_uri, nullptr};
  // Ownership of folder_uri moves to show_items_done, which frees it through g_autofree. The
  // caller gets success before the file manager has answered.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, show_items_done, g_steal_pointer(&folder_uri));
  return {};
}

}  // namespace obrivo::gtk
