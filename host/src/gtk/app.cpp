#include "app.hpp"

#include <glib-unix.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../instance_lock.hpp"
#include "main_window.hpp"
#include "session_bus.hpp"
#include "shutdown.hpp"
#include "timeline.hpp"

namespace obrivo::gtk {

namespace {

// How long the end of the program waits for the engine to store what the page
// wrote; it takes well under a second.
constexpr std::chrono::seconds kShutdownLimit{5};

double seconds_since(gint64 start) { return static_cast<double>(g_get_monotonic_time() - start) / 1e6; }

std::filesystem::path data_folder() {
  g_autofree char* dir = g_build_filename(g_get_user_data_dir(), std::string(kAppId).c_str(), nullptr);
  return dir;
}

gboolean on_terminate_signal(gpointer window) {
  g_debug("asked to end: closing the window");
  static_cast<MainWindow*>(window)->close();
  return G_SOURCE_CONTINUE;
}

// Takes the engine down once the window has closed (see ~MainWindow) and
// waits for its processes. Ending this process first would take the network
// process down with it and lose writes the page was told had succeeded.
void shut_down(std::unique_ptr<MainWindow> window) {
  const gint64 start = g_get_monotonic_time();
  std::vector<pid_t> helpers = web_helper_processes();
  window.reset();
  std::size_t left = wait_for_processes(helpers, kShutdownLimit);
  if (left)
    std::fprintf(stderr, "obrivo: %zu web engine process(es) still running after %.1f s; ending anyway\n", left,
                 seconds_since(start));
  g_debug("shutdown: %zu engine process(es) ended in %.3f s", helpers.size() - left, seconds_since(start));
}

}  // namespace

int run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options) {
  // Both parts of the window's class name the application, as its desktop entry does.
  g_set_prgname(std::string(kAppId).c_str());
  if (!gtk_init_check(nullptr, nullptr)) throw RunError("cannot open the display (is DISPLAY or WAYLAND_DISPLAY set?)");
  gdk_set_program_class(std::string(kAppId).c_str());
  g_set_application_name(std::string(kProductName).c_str());
  timeline("display open");

  // One copy per data folder, whatever the session: a second copy on the same
  // data would overwrite the first one's changes.
  const std::filesystem::path folder = data_folder();
  Result<InstanceLock> lock = InstanceLock::acquire(folder);
  if (!lock) {
    // A copy running on this desktop session shows its window instead. A
    // session driven by WebDriver is its own instance and hands over nothing.
    if (!options.automation && hand_over_to_running_copy()) return 0;
    std::fprintf(stderr, "obrivo: %s\n", lock.error().c_str());
    return 1;
  }
  timeline("data folder locked");

  auto window = std::make_unique<MainWindow>(builder, ctx, folder, options.automation);
  guint sigterm = g_unix_signal_add(SIGTERM, on_terminate_signal, window.get());
  guint sigint = g_unix_signal_add(SIGINT, on_terminate_signal, window.get());
  window->show();

  // On the session bus once the page is on its way: the application's
  // start-up there takes 30-100 ms that the web engine no longer waits for.
  // A later start finds this copy and hands over to it.
  GtkApplication* app = register_application(options.automation);
  if (g_application_get_is_remote(G_APPLICATION(app)))
    g_debug("another copy with other data runs on this desktop session; this one keeps its own window");
  else window->attach_to(app);
  gtk_main();

  g_source_remove(sigterm);
  g_source_remove(sigint);
  shut_down(std::move(window));
  return 0;
}

}  // namespace obrivo::gtk
