#include "opener.hpp"

#include <gio/gio.h>

namespace obrivo::gtk {

namespace {

std::optional<std::string> take_error(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

std::optional<std::string> launch_uri(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) return take_error(error);
  return std::nullopt;
}

void show_items_done(GObject* source, GAsyncResult* result, gpointer user_data) {
  char* folder_uri = static_cast<char*>(user_data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) {
    g_variant_unref(reply);
  } else {
    // No file manager answers on the bus: open the folder instead.
    g_debug("file manager interface unavailable (%s); opening the folder", error->message);
    g_clear_error(&error);
    if (auto failure = launch_uri(folder_uri)) g_warning("cannot open the folder: %s", failure->c_str());
  }
  g_free(folder_uri);
}

}  // namespace

std::optional<std::string> open_with_system(const std::string& url) { return launch_uri(url.c_str()); }

std::optional<std::string> reveal_in_file_manager(const std::string& path) {
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return std::string("no such file or folder");
  GFile* file = g_file_new_for_path(path.c_str());
  GFile* parent = g_file_get_parent(file);
  char* item_uri = g_file_get_uri(file);
  char* folder_uri = parent ? g_file_get_uri(parent) : g_strdup(item_uri);
  g_object_unref(file);
  if (parent) g_object_unref(parent);

  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    auto failure = launch_uri(folder_uri);
    g_free(item_uri);
    g_free(folder_uri);
    return failure;
  }
  const char* uris[] = {item_uri, nullptr};
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, show_items_done, folder_uri);
  g_object_unref(bus);
  g_free(item_uri);
  return std::nullopt;
}

}  // namespace obrivo::gtk
