/*
 * Builds the JSON error bodies and JSON responses that the router and session send.
 */
#include "http/responses.hpp"

#include <nlohmann/json.hpp>

namespace obrivo::server::http {

std::string unknown_operation_message(std::string_view name) {
  // Names are cut to 64 bytes, which can split a UTF-8 character; error_json copes with that.
  return "Operação desconhecida: " + std::string(name.substr(0, 64));
}

std::string error_json(std::string_view message) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["error"] = message;
  // The replace handler writes invalid UTF-8 as U+FFFD instead of throwing, so any message can be
  // serialized.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Response json_response(int status, std::string body, unsigned version, bool keep_alive) {
  Response res{static_cast<beast_http::status>(status), version};
  res.set(beast_http::field::content_type, "application/json; charset=utf-8");
  res.set(beast_http::field::cache_control, "no-store");
  res.keep_alive(keep_alive);
  res.body() = std::move(body);
  res.prepare_payload();
  return res;
}

}  // namespace obrivo::server::http
