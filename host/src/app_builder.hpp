// What the start routine registers before the context is built: the opener
// facility and the application's command handler.
#pragma once

#include "commands.hpp"

namespace obrivo {

struct AppBuilder {
  bool opener = false;
  AppCommandHandler commands = nullptr;

  AppBuilder& with_opener() {
    opener = true;
    return *this;
  }
  AppBuilder& with_command_handler(AppCommandHandler handler) {
    commands = handler;
    return *this;
  }
};

}  // namespace obrivo
