// What every operation's body uses: named statements prepared once per
// connection, new ids and time stamps in the desktop's forms, and the change
// notice sent with each successful write.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

// One SQL statement with its parameters as $1, $2 ...; the name is unique
// among the operations' statements ("ops." prefix).
struct Stmt {
  const char* name;
  const char* sql;
};

// Runs the statement prepared (registered on the connection at first use).
template <typename... Args>
pqxx::result exec(OpContext& ctx, const Stmt& stmt, Args&&... args) {
  ctx.tx.conn().prepare(stmt.name, stmt.sql);  // nothing to do once registered
  return ctx.tx.exec_prepared(stmt.name, std::forward<Args>(args)...);
}

// A fresh lower-case version-4 UUID.
std::string new_id();

// Date.prototype.toISOString: 2026-12-18T04:05:06.123Z.
std::string iso_time(std::chrono::system_clock::time_point when);

// Tells listeners (channel "obrivo_changes") that a record changed, once the
// transaction commits: {"kind": "project"|"template"|"client"|"user", "id", "op"}.
void notify(OpContext& ctx, std::string_view kind, std::string_view id, std::string_view op);

}  // namespace obrivo::server::ops
