/*
 * Turns the raw pieces of an API request into checked values: the parser's size limits, the
 * operation name taken from the path, the bearer token, and the argument array. Failures are
 * reported as nullopt, or as OpError(400) for the body.
 */
#include "http/request_body.hpp"

#include <cctype>

#include "http/responses.hpp"

namespace obrivo::server::http {

void apply_limits(RequestParser& parser) {
  parser.body_limit(kBodyLimit);
  parser.header_limit(kHeaderLimit);
}

// find_first_of stops at whichever of ? or # comes first, so "/a#b?c" gives "/a"; with neither
// present, npos keeps the whole target.
std::string_view path_of(std::string_view target) { return target.substr(0, target.find_first_of("?#")); }

std::optional<std::string> operation_from_path(std::string_view path) {
  if (!path.starts_with(kApiPrefix)) return std::nullopt;
  const std::string_view name = path.substr(kApiPrefix.size());
  // "/api/v1/" alone gives an empty name and is rejected.
  if (name.empty() || name.size() > 64) return std::nullopt;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::string(name);
}

std::optional<std::string> bearer_token(std::string_view authorization) {
  constexpr std::string_view scheme = "bearer ";
  // "Bearer " with nothing after it is rejected by this length test before the scheme is compared.
  if (authorization.size() <= scheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(authorization[i])) != scheme[i]) return std::nullopt;
  }
  // Spaces around the token are removed: "bearer   abc  " gives "abc".
  std::string_view token = authorization.substr(scheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  return std::string(token);
}

Json parse_arguments(std::string_view body) {
  bool too_deep = false;
  // Returning false makes the parser discard values rather than throw, and once the flag is set
  // every later value is discarded too; so depth is reported through the flag, tested before the
  // array check. The outermost array is depth 0, so 32 nested levels pass and a 33rd is refused.
  const Json::parser_callback_t depth_check = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth) {
      too_deep = true;
    }
    return !too_deep;
  };
  Json args;
  try {
    args = Json::parse(body.begin(), body.end(), depth_check);
  } catch (const Json::parse_error&) {
    throw OpError(400, kMalformedJson);
  }
  if (too_deep) throw OpError(400, kTooDeep);
  if (!args.is_array()) throw OpError(400, kNotAnArray);
  return args;
}

}  // namespace obrivo::server::http
