// The serve command: prepare the database, listen, answer until SIGINT or SIGTERM.
#pragma once

#include "config/config.hpp"

namespace obrivo::server::app {

int serve(const config::Config& config);

}  // namespace obrivo::server::app
