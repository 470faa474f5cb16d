/*
 * Runs a sign-in as a coroutine. The throttle and the hashing gate can refuse it with 429 before
 * any work is done. The account is then read in one serializable transaction and the password
 * verified on the hashing pool. A second transaction opens the session only if the account still
 * carries the hash just checked. Every refusal carries the same message, so the answer does not
 * show which step failed.
 */
#include "auth/login.hpp"

#include "auth/credentials.hpp"
#include "auth/passwords.hpp"
#include "auth/sessions.hpp"
#include "auth/tokens.hpp"
#include "db/transaction.hpp"

namespace obrivo::server::auth {

namespace asio = boost::asio;

asio::awaitable<app::CallResult> login(app::Services& services, const Json& args, const std::string& peer) {
  const Credentials credentials = read_credentials(args);
  const std::string address = address_key(peer);
  // The throttle is checked before admission, so a locked name or address never takes a place in
  // the gate.
  if (!services.throttle.allowed(credentials.username, address)) co_return app::error_result(429, kBadCredentials);
  auto ticket = services.hash_gate.admit();
  if (!ticket) co_return app::error_result(429, kBadCredentials);

  // The database job gets its own copy of the name rather than a reference into this coroutine's
  // frame.
  const std::string username = credentials.username;
  auto find = [username](pqxx::connection& conn) {
    return db::run_serializable(conn, [&](pqxx::work& tx) { return find_account(tx, username); });
  };
  auto finding = services.db.run(std::move(find));
  const std::optional<Account> account = co_await std::move(finding);

  // With no account, the unknown-user hash is verified instead, so a missing name costs the same
  // hashing time as a wrong password.
  const std::string stored = account ? account->password_hash : services.unknown_user_hash;
  const std::string password = credentials.password;
  // References are usable here because this coroutine waits for verify to finish before password
  // and stored go out of scope.
  auto verify = [&password, &stored]() -> asio::awaitable<bool> { co_return verify_password(password, stored); };
  auto verifying = asio::co_spawn(services.hash_gate.executor(), std::move(verify), asio::use_awaitable);
  const bool good = co_await std::move(verifying);
  // The gate place is released right after hashing, before the session transaction runs.
  ticket.reset();

  // A missing account fails even if verification answered true, and the failure is recorded for
  // both the name and the address.
  if (!good || !account) {
    services.throttle.record_failure(credentials.username, address);
    co_return app::error_result(401, kBadCredentials);
  }
  // Only the name's failures are forgotten; the address keeps its own.
  services.throttle.record_success(credentials.username);

  const std::string token = new_session_token();
  const std::string hash = token_hash(token);
  const Account found = *account;
  auto open = [hash, found](pqxx::connection& conn) {
    return db::run_serializable(conn, [&](pqxx::work& tx) { return open_session(tx, hash, found); });
  };
  auto opening = services.db.run(std::move(open));
  const std::optional<Json> user = co_await std::move(opening);
  if (!user) co_return app::error_result(401, kBadCredentials);  // removed or changed meanwhile

  Json answer = Json::object();
  answer["token"] = token;
  answer["user"] = *user;
  // found.id is passed as the user_id the log shows.
  co_return app::CallResult{200, answer.dump(), found.id};
}

}  // namespace obrivo::server::auth
