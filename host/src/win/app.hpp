// The Win32/WebView2 backend: opens the window "main" and runs the message
// loop (run_application in backend.hpp).
#pragma once

#include <windows.h>

#include <string>

#include "../backend.hpp"

namespace obrivo::win {

// With OBRIVO_SHELL_ONLY=1 the window opens without the web view: the tests
// of the window where no WebView2 runtime exists (wine).
inline constexpr const char* kShellOnlyVariable = "OBRIVO_SHELL_ONLY";

// The Windows side of prepare_console and run_application.
void attach_parent_console();
ExitCode run(const AppBuilder& builder, const AppContext& ctx);

// Tells the user, in a message box, that the web view cannot start.
void report_missing_web_view(HWND owner, const std::string& reason);

}  // namespace obrivo::win
