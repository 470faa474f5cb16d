// What the start routine needs of a backend: the GTK/WebKitGTK one in gtk/,
// the Win32/WebView2 one in win/. Each defines the functions below; main.cpp
// parses the command line, builds the context and hands over to them.
#pragma once

#include <stdexcept>

#include "app_builder.hpp"
#include "context.hpp"

namespace obrivo {

// Every status the process ends with.
enum class ExitCode : int {
  Ok = 0,
  // Another copy holds the data folder and could not be handed over to.
  AlreadyRunning = 1,
  // An unknown option on the command line.
  Usage = 2,
  // Windows: the WebView2 runtime (or the loader beside the program) is
  // missing or fails to start, after a message box says so.
  NoWebView = 3,
  // The generated application context could not be built.
  NoContext = 101,
  // The window could not be brought up (RunError): the status of an abort.
  Crashed = 134,
};

constexpr int exit_status(ExitCode code) { return static_cast<int>(code); }

struct RunOptions {
  // Driven by WebDriver: its own instance, which hands over to no other copy.
  // Windows ignores it (WebDriver is a Linux affair here).
  bool automation = false;
};

// Thrown when the window or the web view cannot be brought up.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Before anything is printed. Windows: a program of the graphical subsystem
// has no console, so --version, --help and errors go to the console of the
// shell that started it, unless its output already goes to a file or a pipe.
// Nothing elsewhere.
void prepare_console();

// Creates the window from the context and runs the event loop until the
// window closes. A second start hands over to the copy already running, waits
// for one that is closing, or refuses to start on the same data.
ExitCode run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions& options);

}  // namespace obrivo
