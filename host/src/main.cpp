// The process entry point hands control to the start routine.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app_builder.hpp"
#include "backend.hpp"
#include "context.hpp"
#include "identity.hpp"

namespace {

// Parses the command line, builds the context and runs the application, turning each outcome into
// an exit status.
int start(int argc, char** argv) {
  obrivo::prepare_console();
  obrivo::RunOptions options;
  // Arguments are read in order: --version or --help prints and exits at once, but an unknown
  // option met earlier exits first with the usage status.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--version") {
      std::fputs(obrivo::version_text().c_str(), stdout);
      return obrivo::exit_status(obrivo::ExitCode::Ok);
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(obrivo::help_text(argv[0]).c_str(), stdout);
      return obrivo::exit_status(obrivo::ExitCode::Ok);
    }
    if (arg == "--automation") {
      options.automation = true;
      continue;
    }
    std::fprintf(stderr, "obrivo: unknown option %s\n\n%s", argv[i], obrivo::help_text(argv[0]).c_str());
    return obrivo::exit_status(obrivo::ExitCode::Usage);
  }

  obrivo::AppBuilder builder;
  builder.with_command_handler(obrivo::handle_app_command);

  // If the context cannot be built, the process ends with the NoContext status before
  // run_application is ever called.
  auto context = obrivo::build_context_on_thread();
  if (!context) {
    std::fprintf(stderr, "obrivo: failed to create the generated application context: %s\n", context.error().c_str());
    std::exit(obrivo::exit_status(obrivo::ExitCode::NoContext));
  }

  try {
    // An exception escaping the run is printed and then ends the process abnormally: abort here,
    // or _Exit with the Crashed status on Windows.
    return obrivo::exit_status(obrivo::run_application(builder, *context, options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "obrivo: error while running the application: %s\n", e.what());
#ifdef _WIN32
    // The status of an abort on Linux, without the runtime's crash dialog.
    std::_Exit(obrivo::exit_status(obrivo::ExitCode::Crashed));
#else
    std::abort();
#endif
  }
}

}  // namespace

int main(int argc, char** argv) { return start(argc, argv); }
