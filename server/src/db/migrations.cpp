/*
 * Orders the embedded migration files by version, then applies inside one transaction those the
 * database has not recorded. The advisory lock taken in that transaction is released at commit or
 * rollback, so concurrent starters wait and then see the versions already recorded.
 */
#include "db/migrations.hpp"

#include <algorithm>
#include <cctype>

namespace obrivo::server::db {

std::vector<Migration> migration_series(const std::vector<MigrationFile>& files) {
  std::vector<Migration> series;
  for (const auto& file : files) {
    const auto& name = file.file_name;
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // "001_initial.sql" has three digits, then '_', and ends in ".sql". A limit of six digits
    // keeps std::stoi within int.
    if (digits == 0 || digits > 6 || digits >= name.size() || name[digits] != '_' || !name.ends_with(".sql")) {
      throw std::invalid_argument("migration " + name + " is not named NNN_name.sql");
    }
    // Drops the digits, the underscore and ".sql": for "001_initial.sql" (15 characters) it takes
    // 7 characters from position 4, giving "initial".
    const std::string title = name.substr(digits + 1, name.size() - digits - 5);
    series.push_back({std::stoi(name.substr(0, digits)), title, file.sql});
  }
  std::sort(series.begin(), series.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
  // After sorting, place k must hold version k. This rejects gaps, duplicates (1, 1 fails at place
  // 2) and a series starting above 1.
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (series[i].version != static_cast<int>(i) + 1) {
      throw std::invalid_argument("migrations must be numbered 1, 2, 3, ... without gaps; found " +
                                  std::to_string(series[i].version) + " at place " + std::to_string(i + 1));
    }
  }
  return series;
}

MigrationReport apply_migrations(pqxx::connection& conn, const std::vector<Migration>& series) {
  pqxx::work tx(conn);
  tx.exec_params("SELECT pg_advisory_xact_lock($1)", kStartLockKey);
  tx.exec0(
      "CREATE TABLE IF NOT EXISTS schema_version ("
      " version integer PRIMARY KEY,"
      " name text NOT NULL,"
      " applied_at timestamptz NOT NULL DEFAULT now())");
  // 0 when nothing is recorded yet, so a fresh database gets the whole series.
  const int current = tx.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<int>();
  const int known = series.empty() ? 0 : series.back().version;
  if (current > known) {
    throw SchemaTooNew("the database's schema is version " + std::to_string(current) +
                       ", newer than this program knows (" + std::to_string(known) +
                       "); run a newer obrivo-server against it");
  }
  for (const auto& migration : series) {
    // Recorded versions are skipped. A failing script throws before the commit, so none of this
    // run's migrations stay applied.
    if (migration.version <= current) continue;
    tx.exec(migration.sql);
    tx.exec_params("INSERT INTO schema_version (version, name) VALUES ($1, $2)", migration.version, migration.name);
  }
  tx.commit();
  return {current, std::max(current, known)};
}

}  // namespace obrivo::server::db
