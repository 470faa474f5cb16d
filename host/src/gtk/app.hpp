// The GTK/WebKitGTK backend: opens the window "main" and runs the event loop.
#pragma once

#include <stdexcept>

#include "../app_builder.hpp"
#include "../context.hpp"

namespace obrivo::gtk {

struct RunOptions {
  bool automation = false;
};

// Thrown when the window or web view cannot be brought up.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Creates the window from the context and runs the event loop until the
// window closes; returns the process's exit status. A second start hands over
// to the copy already running, or refuses to start on the same data.
int run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options);

}  // namespace obrivo::gtk
