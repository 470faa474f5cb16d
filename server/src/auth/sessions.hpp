// Sessions in the database: the caller behind a token hash, the last-use
// stamp, opening and ending a session. Statements are prepared once per
// connection by prepare_session_statements.
#pragma once

#include <optional>
#include <pqxx/pqxx>
#include <string>

#include "ops/operation.hpp"

namespace obrivo::server::auth {

// A session unused this long is void.
inline constexpr int kSessionIdleDays = 30;

void prepare_session_statements(pqxx::connection& conn);

// The user behind the session, with the role stored now; nullopt when the
// session does not exist, expired, or its user is gone. Stamps the last use
// (at most once a minute, so reads seldom write).
std::optional<Caller> resolve_caller(pqxx::work& tx, const std::string& token_hash);

// The account a sign-in names, with its stored hash.
struct Account {
  std::string id;
  std::string username;
  std::string role;
  std::string created_at;
  std::string password_hash;
};
std::optional<Account> find_account(pqxx::work& tx, const std::string& username);

// Opens a session for the user unless its account is gone or its password
// changed meanwhile; answers the user's public record as stored now.
std::optional<Json> open_session(pqxx::work& tx, const std::string& token_hash, const Account& account);

// Ends the session; false when there was none.
bool end_session(pqxx::work& tx, const std::string& token_hash);

Json public_user(const std::string& id, const std::string& username, const std::string& role,
                 const std::string& created_at);

}  // namespace obrivo::server::auth
