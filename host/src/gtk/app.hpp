// The GTK/WebKitGTK backend: opens the window "main" and runs the event loop.
#pragma once

#include "../backend.hpp"

namespace obrivo::gtk {

// The GTK side of run_application (backend.hpp).
ExitCode run(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options);

}  // namespace obrivo::gtk
