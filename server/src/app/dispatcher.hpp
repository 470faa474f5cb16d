// Runs one API call: login and logout here, every other operation through the
// operations' table, each in one serializable transaction with the caller
// resolved from the session inside it. Every failure becomes an answer.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>

#include "app/services.hpp"
#include "ops/operation.hpp"

namespace obrivo::server::app {

class Dispatcher {
 public:
  explicit Dispatcher(Services& services) : services_(services) {}

  // body: the request body, a JSON array of arguments; token: from "Authorization: Bearer".
  boost::asio::awaitable<CallResult> call(std::string operation, std::string body, std::optional<std::string> token,
                                          std::string peer);

  // 200 when the database answers SELECT 1, else 503.
  boost::asio::awaitable<CallResult> health();

 private:
  boost::asio::awaitable<CallResult> run(std::string operation, Json args, std::optional<std::string> token,
                                         std::string peer);
  boost::asio::awaitable<CallResult> logout(std::optional<std::string> token);
  boost::asio::awaitable<CallResult> operation(const Operation& op, Json args, std::optional<std::string> token);

  Services& services_;
};

}  // namespace obrivo::server::app
