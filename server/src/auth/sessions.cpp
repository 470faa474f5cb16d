/*
 * Holds the SQL behind sessions as statements prepared by name on a connection, plus thin
 * functions that run them inside a caller's transaction and turn rows into Caller, Account or JSON
 * values. prepare_session_statements must have run on a connection before any other function here
 * is given a transaction on it, since each one executes a statement by its prepared name.
 */
#include "auth/sessions.hpp"

namespace obrivo::server::auth {

void prepare_session_statements(pqxx::connection& conn) {
  // Column 3 is true when the session was last used more than a minute ago, and resolve_caller
  // uses it to decide whether to stamp last_used. The idle limit is built into the SQL text from
  // kSessionIdleDays, giving interval '30 days'.
  conn.prepare("obrivo_caller",
               "SELECT u.id, u.username, u.role, s.last_used < now() - interval '1 minute' "
               "FROM sessions s JOIN users u ON u.id = s.user_id "
               "WHERE s.token_hash = $1 AND s.last_used > now() - interval '" +
                   std::to_string(kSessionIdleDays) + " days'");
  conn.prepare("obrivo_touch_session", "UPDATE sessions SET last_used = now() WHERE token_hash = $1");
  conn.prepare("obrivo_find_account",
               "SELECT id, username, role, created_at, password_hash FROM users WHERE username = $1");
  // u finds the account only if its id and hash still equal what login read. s inserts a session
  // only for a row of u. The final join returns no rows when u is empty, so a removed account or a
  // changed password opens no session.
  conn.prepare("obrivo_open_session",
               "WITH u AS (SELECT id, username, role, created_at FROM users WHERE id = $2 AND password_hash = $3), "
               "s AS (INSERT INTO sessions (token_hash, user_id) SELECT $1, id FROM u RETURNING user_id) "
               "SELECT u.id, u.username, u.role, u.created_at FROM u JOIN s ON s.user_id = u.id");
  // Deletes every session past the idle limit, not only this user's.
  conn.prepare("obrivo_expire_sessions", "DELETE FROM sessions WHERE last_used < now() - interval '" +
                                             std::to_string(kSessionIdleDays) + " days'");
  conn.prepare("obrivo_end_session", "DELETE FROM sessions WHERE token_hash = $1");
}

std::optional<Caller> resolve_caller(pqxx::work& tx, const std::string& token_hash) {
  const auto rows = tx.exec_prepared("obrivo_caller", token_hash);
  if (rows.empty()) return std::nullopt;
  const auto row = rows[0];
  // For example, a session used 30 s ago gets no UPDATE, while one used 5 minutes ago is stamped
  // with now.
  if (row[3].as<bool>()) tx.exec_prepared("obrivo_touch_session", token_hash);
  return Caller{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>()};
}

std::optional<Account> find_account(pqxx::work& tx, const std::string& username) {
  const auto rows = tx.exec_prepared("obrivo_find_account", username);
  if (rows.empty()) return std::nullopt;
  const auto row = rows[0];
  // Every column is read as text, so created_at keeps the form the database renders.
  return Account{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(), row[3].as<std::string>(),
                 row[4].as<std::string>()};
}

std::optional<Json> open_session(pqxx::work& tx, const std::string& token_hash, const Account& account) {
  // Sessions past the idle limit are removed at each sign-in, in the same transaction that opens
  // the new session.
  tx.exec_prepared("obrivo_expire_sessions");
  const auto rows = tx.exec_prepared("obrivo_open_session", token_hash, account.id, account.password_hash);
  if (rows.empty()) return std::nullopt;
  const auto row = rows[0];
  return public_user(row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                     row[3].as<std::string>());
}

bool end_session(pqxx::work& tx, const std::string& token_hash) {
  // affected_rows tells whether a session with this hash existed.
  return tx.exec_prepared("obrivo_end_session", token_hash).affected_rows() > 0;
}

Json public_user(const std::string& id, const std::string& username, const std::string& role,
                 const std::string& created_at) {
  Json user = Json::object();
  user["id"] = id;
  user["username"] = username;
  user["role"] = role;
  user["created_at"] = created_at;
  return user;
}

}  // namespace obrivo::server::auth
