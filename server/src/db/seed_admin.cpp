/*
 * Creates the first administrator when the users table is empty, and formats timestamps the way
 * they are stored. seed_admin_if_empty checks for users without a lock, hashes the password, then
 * inserts inside a transaction that holds an advisory lock. The INSERT itself checks again that
 * the table is empty, and the result reports whether this call's insert added the row.
 */
#include "db/seed_admin.hpp"

#include <ctime>

#include "auth/passwords.hpp"
#include "db/migrations.hpp"

namespace obrivo::server::db {

bool has_users(pqxx::connection& conn) {
  pqxx::read_transaction tx(conn);
  return tx.exec1("SELECT EXISTS (SELECT 1 FROM users)")[0].as<bool>();
}

bool seed_admin_if_empty(pqxx::connection& conn, const std::optional<std::string>& password, int iterations,
                         std::chrono::system_clock::time_point now) {
  // When users already exist this returns false before the password is looked at, so no password
  // has to be configured; an empty string counts as no password.
  if (has_users(conn)) return false;
  if (!password || password->empty()) {
    throw NoAdminPassword(
        "the database has no users: set OBRIVO_ADMIN_PASSWORD (or admin_password in the configuration file) "
        "to the first administrator's password");
  }
  const std::string hash = hash_password(*password, iterations);
  pqxx::work tx(conn);
  // pg_advisory_xact_lock holds until commit, so concurrent seeders run one at a time; a later
  // one's NOT EXISTS finds the row, inserts nothing and returns false.
  tx.exec_params("SELECT pg_advisory_xact_lock($1)", kStartLockKey);
  const auto inserted = tx.exec_params(
      "INSERT INTO users (id, username, password_hash, role, created_at) "
      "SELECT $1, 'admin', $2, 'admin', $3 WHERE NOT EXISTS (SELECT 1 FROM users)",
      kSeedAdminId, hash, iso_timestamp(now));
  tx.commit();
  return inserted.affected_rows() == 1;
}

std::string iso_timestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  // Floor division keeps millis in 0..999: ms -1 gives seconds -1 and millis 999
  // (1969-12-31T23:59:59.999Z), and ms 1500 gives 1 and 500.
  const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  const int millis = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return text;
}

}  // namespace obrivo::server::db
