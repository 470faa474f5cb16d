// Start-up against the database: connect, apply the migrations, and for the
// server seed the first administrator of an empty database.
#pragma once

#include <functional>
#include <pqxx/pqxx>

#include "config/config.hpp"

namespace obrivo::server::app {

// Exit statuses of the program.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadSettings = 2;

// Connects (waiting a bounded time for a database that is starting), applies
// the migrations and runs fn. Answers fn's status, or prints why it could not
// and answers kExitBadSettings (schema too new) or kExitFailure.
int with_migrated_database(const config::Config& config, const std::function<int(pqxx::connection&)>& fn);

// The server's preparation: migrations, then the first administrator.
// kExitBadSettings when an empty database has no administrator password.
int prepare_database(const config::Config& config);

}  // namespace obrivo::server::app
