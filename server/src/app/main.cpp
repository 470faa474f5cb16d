// obrivo-server: the team server's entry.
#include <cstdlib>
#include <iostream>

#include "app/server.hpp"
#include "app/startup.hpp"
#include "app/subcommands.hpp"
#include "app/version.hpp"
#include "config/config.hpp"

int main(int argc, char** argv) {
  using namespace obrivo::server;
  // Built before the try so the switch below can use it.
  config::Invocation invocation;
  try {
    invocation = config::parse_invocation(std::vector<std::string>(argv + 1, argv + argc),
                                          config::process_environment(), config::filesystem_reader());
  } catch (const config::ConfigError& e) {
    std::cerr << "obrivo-server: " << e.what() << std::endl;
    // Bad arguments, environment or settings end here with the settings exit code, before anything
    // starts.
    return app::kExitBadSettings;
  }
  // A database that does not answer costs a request a few seconds, not minutes.
  setenv("PGCONNECT_TIMEOUT", "5", 0);

  // help and version print and exit 0, and import and export return their command's status. Only
  // serve falls through to run the server.
  switch (invocation.command) {
    case config::Command::help: std::cout << config::usage(); return 0;
    case config::Command::version: std::cout << "obrivo-server " << kVersion << std::endl; return 0;
    case config::Command::import_document: return app::import_command(invocation.config, invocation.file);
    case config::Command::export_document: return app::export_command(invocation.config, invocation.file);
    case config::Command::serve: break;
  }
  return app::serve(invocation.config);
}
