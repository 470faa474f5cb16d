// Which handler a request goes to: the preflight, the health check, an API
// call; with the cross-origin rules applied to every answer.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <string>

#include "app/dispatcher.hpp"
#include "http/cors.hpp"
#include "http/responses.hpp"

namespace obrivo::server::http {

using Request = beast_http::request<beast_http::string_body>;

struct Routed {
  Response response;
  std::string operation;  // for the log: the operation, "health", "preflight" or "-"
  std::string user_id;
};

class Router {
 public:
  Router(app::Dispatcher& dispatcher, CorsPolicy cors) : dispatcher_(dispatcher), cors_(std::move(cors)) {}

  boost::asio::awaitable<Routed> route(const Request& req, std::string peer);

 private:
  boost::asio::awaitable<Routed> dispatch(const Request& req, std::string peer);

  app::Dispatcher& dispatcher_;
  CorsPolicy cors_;
};

}  // namespace obrivo::server::http
