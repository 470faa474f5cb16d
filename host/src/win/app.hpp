// The Win32/WebView2 backend: opens the window "main" and runs the message loop.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "../app_builder.hpp"
#include "../context.hpp"

namespace obrivo::win {

struct RunOptions {
  bool automation = false;  // WebDriver is a Linux affair: ignored here
};

// Thrown when the window cannot be brought up.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The exit status when the WebView2 runtime (or the loader beside the
// program) is missing or fails to start, after a message box says so.
inline constexpr int kExitNoWebView = 3;

// With OBRIVO_SHELL_ONLY=1 the window opens without the web view: the tests
// of the window where no WebView2 runtime exists (wine).
inline constexpr const char* kShellOnlyVariable = "OBRIVO_SHELL_ONLY";

// Creates the window from the context and runs the message loop until the
// window closes; returns the process's exit status. A second start hands over
// to the copy already running, or refuses to start on the same data.
int run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options);

// Tells the user, in a message box, that the web view cannot start.
void report_missing_web_view(HWND owner, const std::string& reason);

// A program of the graphical subsystem has no console: --version, --help and
// errors go to the console of the shell that started it, unless its output
// already goes to a file or a pipe.
void attach_parent_console();

}  // namespace obrivo::win
