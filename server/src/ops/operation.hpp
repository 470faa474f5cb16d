// What every operation of the team server is: a function over one database
// transaction, the caller and the arguments array, answering JSON or failing
// with the message the desktop's data service gives for the same fault.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <string_view>

namespace obrivo::server {

using Json = nlohmann::ordered_json;

// A refusal with its HTTP status (400, 401, 403, 404, 409, 413, 429, 503) and
// the operation's own message text, sent as {"error": message}.
class OpError : public std::runtime_error {
 public:
  OpError(int status, std::string message) : std::runtime_error(std::move(message)), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The signed-in user behind the request's session, as stored now.
struct Caller {
  std::string id;
  std::string username;
  std::string role;  // "admin" or "user"
};

struct OpContext {
  pqxx::work& tx;                // one operation, one transaction (serializable; retried whole)
  std::optional<Caller> caller;  // empty: no valid session
  std::string session_hash;      // SHA-256 (hex) of the caller's token; empty without a session
  std::chrono::system_clock::time_point now;
  int hash_iterations;  // PBKDF2 iterations for new password hashes

  const Caller& require_user() const;   // else OpError(401, "Não autenticado")
  const Caller& require_admin() const;  // else 401, or OpError(403, "Apenas administradores")
};

using OperationFn = Json (*)(OpContext&, const Json& args);

// The record whose changes an operation makes one at a time ("project:<id>",
// "template:<id>"), looked up on the connection before the transaction starts;
// empty when there is none. Writers naming the same key queue for it instead
// of failing on each other's rows and starting again.
using SerialKeyFn = std::string (*)(pqxx::connection&, const Json& args);

struct Operation {
  std::string_view name;
  bool writes;  // false: may run read-only
  OperationFn run;
  SerialKeyFn serial_key = nullptr;
};

// The operation of that name, or nullptr. login and logout are not here: the
// HTTP layer runs them itself (throttle, hashing outside a transaction).
const Operation* find_operation(std::string_view name);

}  // namespace obrivo::server
