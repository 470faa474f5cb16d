// What the start routine registers before the context is built: the
// application's command handler. The opener facility is always there.
#pragma once

#include "commands.hpp"

namespace obrivo {

struct AppBuilder {
  AppCommandHandler commands = nullptr;

  AppBuilder& with_command_handler(AppCommandHandler handler) {
    commands = handler;
    return *this;
  }
};

}  // namespace obrivo
