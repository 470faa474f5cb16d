// The answers the HTTP layer gives itself, and their texts.
#pragma once

#include <boost/beast/http.hpp>
#include <string>
#include <string_view>

namespace obrivo::server::http {

namespace beast_http = boost::beast::http;
using Response = beast_http::response<beast_http::string_body>;

// Sent with 400 by parse_arguments when the body does not parse, invalid UTF-8 included.
inline constexpr const char* kMalformedJson = "Corpo da requisição não é um JSON válido";
inline constexpr const char* kTooDeep = "Corpo da requisição aninhado demais";
inline constexpr const char* kNotAnArray = "Os argumentos devem ser uma lista JSON";
// Sent with 413 by the session when the body passes kBodyLimit; the connection then closes.
inline constexpr const char* kTooLarge = "Corpo da requisição grande demais";
// Used both for 400 on an unreadable request and for 431 when the header passes kHeaderLimit.
inline constexpr const char* kBadRequest = "Requisição HTTP inválida";
// Sent with 403 by the router for an Origin outside the CORS list, before any handler runs.
inline constexpr const char* kOriginRefused = "Origem não permitida";
inline constexpr const char* kNotFound = "Recurso não encontrado";
inline constexpr const char* kMethodNotAllowed = "Método não permitido";
inline constexpr const char* kDatabaseUnavailable = "Banco de dados indisponível; tente novamente em instantes";
inline constexpr const char* kBusy = "Servidor ocupado; tente novamente";
// Sent with 500 when routing throws; that response also closes the connection.
inline constexpr const char* kInternalError = "Erro interno do servidor";

// The 400 text for a path under kApiPrefix that is not a valid operation name.
std::string unknown_operation_message(std::string_view name);

// {"error": message}
std::string error_json(std::string_view message);

// A JSON answer; keep_alive and version as the request asked.
Response json_response(int status, std::string body, unsigned version, bool keep_alive);

}  // namespace obrivo::server::http
