/*
 * Turns one API call into an answer with a status, a JSON body and the caller's user id. call
 * parses the body and maps each exception to an error answer. run picks login, logout, a test hook
 * when a test clock is set, or the operation from the table. operation runs it inside a
 * serializable transaction on a database connection, with the caller resolved from the token's
 * session hash. A shared string carries the caller's id out, so failed operations still report who
 * called.
 */
#include "app/dispatcher.hpp"

#include <iostream>
#include <optional>

#include "app/test_hooks.hpp"
#include "app/version.hpp"
#include "auth/login.hpp"
#include "auth/sessions.hpp"
#include "auth/tokens.hpp"
#include "db/serial_lock.hpp"
#include "db/transaction.hpp"
#include "http/request_body.hpp"
#include "http/responses.hpp"

namespace obrivo::server::app {

namespace asio = boost::asio;

// Error answers carry no user id.
CallResult error_result(int status, const std::string& message) { return {status, http::error_json(message), {}}; }

namespace {

constexpr const char* kNotSignedIn = "Não autenticado";

// The hash of a token that can be a session's; empty otherwise.
std::string session_hash(const std::optional<std::string>& token) {
  // A malformed token is never hashed; callers read an empty hash as no session.
  return token && auth::well_formed_token(*token) ? auth::token_hash(*token) : std::string();
}

}  // namespace

asio::awaitable<CallResult> Dispatcher::call(std::string operation, std::string body, std::optional<std::string> token,
                                             std::string peer) {
  try {
    // Parsing sits inside the try, so a body that fails to parse is answered like any other
    // failure.
    Json args = http::parse_arguments(body);
    auto running = run(operation, std::move(args), std::move(token), std::move(peer));
    co_return co_await std::move(running);
  } catch (const OpError& e) {
    // An OpError keeps its own status and message.
    co_return error_result(e.status(), e.what());
  } catch (const db::DatabaseUnavailable& e) {
    std::cerr << "database unavailable: " << e.what() << std::endl;
    // The cause goes to the log; the client only learns the database is unavailable.
    co_return error_result(503, http::kDatabaseUnavailable);
  } catch (const db::ContentionError&) {
    co_return error_result(503, http::kBusy);
  } catch (const std::exception& e) {
    // Anything else is logged with the operation's name and answered 500 with a generic message.
    std::cerr << "operation " << operation << " failed: " << e.what() << std::endl;
    co_return error_result(500, http::kInternalError);
  }
}

asio::awaitable<CallResult> Dispatcher::run(std::string operation, Json args, std::optional<std::string> token,
                                            std::string peer) {
  // Checked before the hooks and the table, so no entry of the same name can take their place.
  if (operation == "login") {
    auto signing_in = auth::login(services_, args, peer);
    co_return co_await std::move(signing_in);
  }
  if (operation == "logout") {
    auto signing_out = logout(std::move(token));
    co_return co_await std::move(signing_out);
  }
  if (services_.test_clock) {
    // An empty result means the name is no hook, and the table is tried next.
    if (auto hooked = run_test_hook(operation, args, *services_.test_clock, services_.throttle)) co_return *hooked;
  }
  const Operation* op = find_operation(operation);
  if (!op) throw OpError(400, http::unknown_operation_message(operation));
  auto running = this->operation(*op, std::move(args), std::move(token));
  co_return co_await std::move(running);
}

asio::awaitable<CallResult> Dispatcher::logout(std::optional<std::string> token) {
  const std::string hash = session_hash(token);
  // Without a usable token, logout answers 401 without touching the database.
  if (hash.empty()) co_return error_result(401, kNotSignedIn);
  auto end = [hash](pqxx::connection& conn) {
    return db::run_serializable(conn, [&](pqxx::work& tx) {
      const auto caller = auth::resolve_caller(tx, hash);
      // A token with no live session is also 401, and nothing is ended.
      if (!caller) return error_result(401, kNotSignedIn);
      auth::end_session(tx, hash);
      // The body is JSON null; the id feeds the request log.
      return CallResult{200, "null", caller->id};
    });
  };
  auto ending = services_.db.run(std::move(end));
  CallResult result = co_await std::move(ending);
  co_return result;
}

asio::awaitable<CallResult> Dispatcher::operation(const Operation& op, Json args, std::optional<std::string> token) {
  const std::string hash = session_hash(token);
  const int iterations = services_.config.hash_iterations;
  // The caller is known once the transaction found it, also when the operation then fails.
  auto user_id = std::make_shared<std::string>();
  try {
    // op and args are taken by reference; this coroutine waits on the work, so both outlive it.
    auto work = [&op, &args, hash, iterations, user_id](pqxx::connection& conn) {
      std::optional<db::SerialLock> one_at_a_time;
      if (op.serial_key != nullptr) {
        std::string key = op.serial_key(conn, args);
        // When the operation has a serial key function and it returns a non-empty key, a lock on
        // that key is held across the whole transaction. Calls with the same key then run one at a
        // time.
        if (!key.empty()) one_at_a_time.emplace(conn, std::move(key));
      }
      return db::run_serializable(conn, [&](pqxx::work& tx) {
        OpContext ctx{tx, std::nullopt, {}, std::chrono::system_clock::now(), iterations};
        if (!hash.empty()) {
          ctx.caller = auth::resolve_caller(tx, hash);
          if (ctx.caller) {
            // A token whose session is gone leaves the caller empty. The call runs anonymously,
            // and only operations that require a user refuse it.
            ctx.session_hash = hash;
            *user_id = ctx.caller->id;
          }
        }
        const Json answer = op.run(ctx, args);
        // Compact output, not escaped to ASCII; invalid UTF-8 in strings is replaced instead of
        // making dump throw.
        return CallResult{200, answer.dump(-1, ' ', false, Json::error_handler_t::replace), *user_id};
      });
    };
    auto running = services_.db.run(std::move(work));
    CallResult result = co_await std::move(running);
    co_return result;
  } catch (const OpError& e) {
    CallResult failed = error_result(e.status(), e.what());
    failed.user_id = *user_id;
    co_return failed;
  }
}

asio::awaitable<CallResult> Dispatcher::health() {
  try {
    auto ping = [](pqxx::connection& conn) {
      pqxx::nontransaction tx(conn);
      // exec1 also fails unless exactly one row comes back.
      tx.exec1("SELECT 1");
      return true;
    };
    auto pinging = services_.db.run(std::move(ping));
    co_await std::move(pinging);
  } catch (const std::exception&) {
    // Any failure of the ping, not only an unavailable database, answers 503.
    co_return error_result(503, http::kDatabaseUnavailable);
  }
  Json answer = Json::object();
  answer["name"] = "obrivo-server";
  answer["version"] = kVersion;
  answer["api"] = kApiVersion;
  co_return CallResult{200, answer.dump(), {}};
}

}  // namespace obrivo::server::app
