// The process entry point hands control to the start routine.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app_builder.hpp"
#include "context.hpp"
#include "identity.hpp"

#ifdef _WIN32
#include "win/app.hpp"
namespace backend = obrivo::win;
#else
#include "gtk/app.hpp"
namespace backend = obrivo::gtk;
#endif

namespace {

int start(int argc, char** argv) {
#ifdef _WIN32
  backend::attach_parent_console();
#endif
  backend::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--version") {
      std::fputs(obrivo::version_text().c_str(), stdout);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(obrivo::help_text(argv[0]).c_str(), stdout);
      return 0;
    }
    if (arg == "--automation") {
      options.automation = true;
      continue;
    }
    std::fprintf(stderr, "obrivo: unknown option %s\n\n%s", argv[i], obrivo::help_text(argv[0]).c_str());
    return 2;
  }

  obrivo::AppBuilder builder;
  builder.with_command_handler(obrivo::handle_app_command);

  auto context = obrivo::build_context_on_thread();
  if (!context) {
    std::fprintf(stderr, "obrivo: failed to create the generated application context: %s\n", context.error().c_str());
    std::exit(101);
  }

  try {
    return backend::run_application(builder, *context, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "obrivo: error while running the application: %s\n", e.what());
#ifdef _WIN32
    // The status of an abort on Linux, without the runtime's crash dialog.
    std::_Exit(134);
#else
    std::abort();
#endif
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return start(argc, argv); }
