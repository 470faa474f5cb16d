// The schema's migration series and the time stamps written with records.
#include "db/migrations.hpp"

#include <gtest/gtest.h>

#include "db/seed_admin.hpp"

namespace obrivo::server::db {
namespace {

// The files are given out of order, and the series comes back sorted by the number before the
// first underscore. The name is the text between that underscore and ".sql", so "003_x_y.sql"
// keeps its inner underscore as "x_y".
TEST(Migrations, FilesFormASeriesInNumberOrder) {
  const auto series = migration_series({{"002_steps.sql", "B"}, {"001_initial.sql", "A"}, {"003_x_y.sql", "C"}});
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0].version, 1);
  EXPECT_EQ(series[0].name, "initial");
  EXPECT_EQ(series[1].sql, "B");
  EXPECT_EQ(series[2].name, "x_y");
}

TEST(Migrations, GapsRepeatsAndBadNamesAreRefused) {
  // Each list breaks exactly one rule: a gap from 1 to 3, a repeated 001, a series that does not
  // start at 001, no number, a hyphen instead of an underscore, and an extension other than .sql.
  const std::vector<std::vector<MigrationFile>> bad = {
      {{"001_a.sql", ""}, {"003_c.sql", ""}},
      {{"001_a.sql", ""}, {"001_b.sql", ""}},
      {{"002_b.sql", ""}},
      {{"initial.sql", ""}},
      {{"001-initial.sql", ""}},
      {{"001_initial.txt", ""}},
  };
  // Streaming the first file name tells which list failed to throw.
  for (const auto& files : bad) EXPECT_THROW(migration_series(files), std::invalid_argument) << files[0].file_name;
}

TEST(Migrations, TheFilesBuiltInFormASeries) {
  // The built-in files must pass the same checks, since migration_series would throw otherwise,
  // and no file may carry empty SQL.
  const auto series = migration_series(embedded_migrations());
  for (const auto& m : series) EXPECT_FALSE(m.sql.empty()) << m.name;
}

TEST(Timestamps, WrittenAsJavaScriptsToIsoString) {
  using namespace std::chrono;
  const auto at = [](long long ms) { return system_clock::time_point(milliseconds(ms)); };
  EXPECT_EQ(iso_timestamp(at(0)), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_timestamp(at(1766030706123)), "2025-12-18T04:05:06.123Z");
  // A leap day, which is checked so that February 29 of a year divisible by 400 is written.
  EXPECT_EQ(iso_timestamp(at(951782400999)), "2000-02-29T00:00:00.999Z");
  // One millisecond before the epoch gives the last millisecond of 1969. Times before 1970 are
  // therefore floored, not cut toward zero.
  EXPECT_EQ(iso_timestamp(at(-1)), "1969-12-31T23:59:59.999Z");
  // Microseconds are cut, not rounded, as a Date holds whole milliseconds.
  EXPECT_EQ(iso_timestamp(system_clock::time_point(microseconds(1999))), "1970-01-01T00:00:00.001Z");
}

}  // namespace
}  // namespace obrivo::server::db
