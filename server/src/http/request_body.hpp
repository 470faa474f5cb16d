// Reading an API request: the operation named by the path, the bearer token,
// and the body as the JSON array of the operation's arguments.
#pragma once

#include <boost/beast/http.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ops/operation.hpp"

namespace obrivo::server::http {

inline constexpr std::size_t kBodyLimit = 1024 * 1024;
inline constexpr std::size_t kHeaderLimit = 16 * 1024;
inline constexpr int kMaxJsonDepth = 32;

inline constexpr std::string_view kApiPrefix = "/api/v1/";

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// The body and header limits every request is read with: a body announced
// larger than kBodyLimit fails with body_limit as soon as the header is read.
void apply_limits(RequestParser& parser);

// The path without its query ("/api/v1/login?x" gives "/api/v1/login").
std::string_view path_of(std::string_view target);

// "/api/v1/listProjects" gives "listProjects"; nullopt for any other path or a
// name that is not 1 to 64 ASCII letters and digits.
std::optional<std::string> operation_from_path(std::string_view path);

// The token of "Bearer <token>" (scheme case-insensitive); nullopt otherwise.
std::optional<std::string> bearer_token(std::string_view authorization);

// The arguments; OpError(400) for a body that is not JSON, holds invalid
// UTF-8, nests deeper than kMaxJsonDepth, or is not an array.
Json parse_arguments(std::string_view body);

}  // namespace obrivo::server::http
