/*
 * Routes each parsed request. route applies the origin check first, answers OPTIONS itself, and
 * passes everything else to dispatch, then adds CORS headers to the result. dispatch serves the
 * health check, or maps /api/v1/<name> to a Dispatcher call with the raw body and optional bearer
 * token, and wraps the returned CallResult as JSON. Refusals made here never reach the Dispatcher.
 */
#include "http/router.hpp"

#include "http/request_body.hpp"

namespace obrivo::server::http {

namespace asio = boost::asio;

asio::awaitable<Routed> Router::route(const Request& req, std::string peer) {
  const auto origin_field = req.find(beast_http::field::origin);
  const bool has_origin = origin_field != req.end();
  const std::string origin = has_origin ? std::string(origin_field->value()) : std::string();
  const OriginCheck check = cors_.check(origin, has_origin);
  const bool keep_alive = req.keep_alive();

  // A refused origin gets 403 whatever the method, preflights included, and without
  // Access-Control-Allow-Origin, so the browser hides the answer from the page.
  if (check == OriginCheck::refused) {
    co_return Routed{json_response(403, error_json(kOriginRefused), req.version(), keep_alive), "-", {}};
  }
  if (req.method() == beast_http::verb::options) {
    if (check == OriginCheck::allowed) {
      co_return Routed{cors_.preflight(origin, req.version(), keep_alive), "preflight", {}};
    }
    // An OPTIONS request without an Origin is not a preflight; it gets only an Allow list and no
    // CORS headers.
    Response res{beast_http::status::no_content, req.version()};
    res.set(beast_http::field::allow, "GET, POST, OPTIONS");
    res.keep_alive(keep_alive);
    res.prepare_payload();
    co_return Routed{std::move(res), "preflight", {}};
  }
  auto dispatching = dispatch(req, std::move(peer));
  Routed routed = co_await std::move(dispatching);
  // Every dispatched answer, 404 and 405 included, gets Vary and, for an allowed origin, the
  // Allow-Origin header.
  cors_.decorate(routed.response, origin, check);
  co_return routed;
}

asio::awaitable<Routed> Router::dispatch(const Request& req, std::string peer) {
  const unsigned version = req.version();
  const bool keep_alive = req.keep_alive();
  const std::string_view path = path_of(req.target());

  // The path is compared exactly after the query is removed; HEAD is accepted here, and the
  // session strips the body.
  if (path == "/api/v1/health") {
    if (req.method() != beast_http::verb::get && req.method() != beast_http::verb::head) {
      Response res = json_response(405, error_json(kMethodNotAllowed), version, keep_alive);
      res.set(beast_http::field::allow, "GET");
      co_return Routed{std::move(res), "health", {}};
    }
    auto checking = dispatcher_.health();
    const app::CallResult result = co_await std::move(checking);
    co_return Routed{json_response(result.status, result.body, version, keep_alive), "health", {}};
  }

  const auto operation = operation_from_path(path);
  if (!operation) {
    // "/api/v1/bad-name" gives 400 with the unknown-operation text, while "/other" gives 404.
    const int status = path.starts_with(kApiPrefix) ? 400 : 404;
    const std::string message = status == 400 ? unknown_operation_message(path.substr(kApiPrefix.size())) : kNotFound;
    co_return Routed{json_response(status, error_json(message), version, keep_alive), "-", {}};
  }
  // The name is validated before the method, so a GET on a valid name gets 405 with Allow: POST
  // and is logged under that name.
  if (req.method() != beast_http::verb::post) {
    Response res = json_response(405, error_json(kMethodNotAllowed), version, keep_alive);
    res.set(beast_http::field::allow, "POST");
    co_return Routed{std::move(res), *operation, {}};
  }
  // A missing or non-Bearer Authorization header leaves the token as nullopt, and the Dispatcher
  // decides what that means.
  std::optional<std::string> token;
  if (const auto auth = req.find(beast_http::field::authorization); auth != req.end()) {
    token = bearer_token(auth->value());
  }
  auto calling = dispatcher_.call(*operation, req.body(), std::move(token), std::move(peer));
  app::CallResult result = co_await std::move(calling);
  // The user id from the result travels in Routed only so the session can log it.
  co_return Routed{json_response(result.status, std::move(result.body), version, keep_alive), *operation,
                   std::move(result.user_id)};
}

}  // namespace obrivo::server::http
