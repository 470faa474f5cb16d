/*
 * Opens the one database connection the start-up commands use, retrying while the server is
 * unreachable, brings the schema up to date from the embedded migrations, then hands the
 * connection to a caller's function. with_migrated_database turns each failure into a message on
 * standard error and an exit status, so callers only answer their own status. prepare_database is
 * such a caller: it seeds the first administrator.
 */
#include "app/startup.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "db/migrations.hpp"
#include "db/seed_admin.hpp"

namespace obrivo::server::app {
namespace {

// Thirty tries one second apart, so about half a minute of waiting before the last
// broken_connection is rethrown.
constexpr int kConnectAttempts = 30;  // a second apart

std::unique_ptr<pqxx::connection> connect(const config::Config& config) {
  // Only broken_connection is retried; any other exception leaves at once. Only the first failure
  // prints a line, so a slow start does not flood the log.
  for (int attempt = 1;; ++attempt) {
    try {
      return std::make_unique<pqxx::connection>(config.database_url);
    } catch (const pqxx::broken_connection& e) {
      // On the last attempt the exception goes on to with_migrated_database, which reports the
      // database as unreachable and answers kExitFailure.
      if (attempt >= kConnectAttempts) throw;
      if (attempt == 1) std::cerr << "obrivo-server: waiting for the database: " << e.what();
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

}  // namespace

int with_migrated_database(const config::Config& config, const std::function<int(pqxx::connection&)>& fn) {
  try {
    auto conn = connect(config);
    const auto report = db::apply_migrations(*conn, db::migration_series(db::embedded_migrations()));
    // Prints only when migrations actually moved the version, so a start on a current schema stays
    // quiet.
    if (report.to_version != report.from_version) {
      std::cout << "schema version " << report.from_version << " -> " << report.to_version << std::endl;
    }
    return fn(*conn);
  } catch (const db::SchemaTooNew& e) {
    std::cerr << "obrivo-server: " << e.what() << std::endl;
    return kExitBadSettings;
  } catch (const db::NoAdminPassword& e) {
    std::cerr << "obrivo-server: " << e.what() << std::endl;
    return kExitBadSettings;
  } catch (const pqxx::broken_connection& e) {
    std::cerr << "obrivo-server: cannot reach the database: " << e.what() << std::endl;
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << "obrivo-server: " << e.what() << std::endl;
    return kExitFailure;
  }
}

int prepare_database(const config::Config& config) {
  return with_migrated_database(config, [&](pqxx::connection& conn) {
    // True only when an account was created. A NoAdminPassword thrown here becomes
    // kExitBadSettings in with_migrated_database.
    if (db::seed_admin_if_empty(conn, config.admin_password, config.hash_iterations,
                                std::chrono::system_clock::now())) {
      std::cout << "created the first administrator \"admin\"" << std::endl;
    }
    return 0;
  });
}

}  // namespace obrivo::server::app
