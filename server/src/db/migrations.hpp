// The schema as a numbered series of SQL files ("001_initial.sql", ...),
// compiled into the program and applied at start: all pending ones in one
// transaction, under a transaction-scoped advisory lock, so that servers
// starting together apply each once. schema_version records what was applied.
#pragma once

#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <vector>

namespace obrivo::server::db {

struct MigrationFile {
  std::string file_name;  // "001_initial.sql"
  std::string sql;
};

struct Migration {
  int version = 0;
  std::string name;  // "initial"
  std::string sql;
};

// The files compiled in (generated at build time).
const std::vector<MigrationFile>& embedded_migrations();

// The files as a series numbered 1, 2, 3, ...; throws std::invalid_argument
// for a name without its number or a gap or repetition in the numbers.
std::vector<Migration> migration_series(const std::vector<MigrationFile>& files);

// The database holds a newer schema than this program knows.
class SchemaTooNew : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MigrationReport {
  int from_version = 0;
  int to_version = 0;
};

// Applies what the database lacks; throws SchemaTooNew, or what the database throws.
MigrationReport apply_migrations(pqxx::connection& conn, const std::vector<Migration>& series);

// The advisory lock key shared by everything that must not run twice at start.
inline constexpr long long kStartLockKey = 0x6f627269766f;  // "obrivo"

}  // namespace obrivo::server::db
