/*
 * Keeps the list of allowed browser origins in lower case and compares each request's Origin
 * against it case-insensitively. The three-way result lets the router refuse a request before it
 * runs, answer preflights, and add headers to every other response.
 */
#include "http/cors.hpp"

#include <algorithm>
#include <cctype>

namespace obrivo::server::http {
namespace {

// Only ASCII letters change; other bytes, including UTF-8, pass through as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// kDesktopOrigin is stored as written, while the extra origins are lowered so the lower-cased
// comparison in check matches them whatever their configured case.
CorsPolicy::CorsPolicy(const std::vector<std::string>& extra_origins) {
  allowed_.push_back(std::string(kDesktopOrigin));
  for (const auto& origin : extra_origins) allowed_.push_back(lower(origin));
}

// A match needs exact equality after lowering; no trailing slash or port is normalized.
OriginCheck CorsPolicy::check(std::string_view origin_header, bool has_origin) const {
  if (!has_origin) return OriginCheck::absent;
  const std::string origin = lower(origin_header);
  return std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end() ? OriginCheck::allowed
                                                                               : OriginCheck::refused;
}

// Vary: Origin is set even for absent origins, so HTTP caches keep answers for different origins
// apart.
void CorsPolicy::decorate(Response& res, std::string_view origin, OriginCheck check) const {
  res.set(beast_http::field::vary, "Origin");
  if (check == OriginCheck::allowed) res.set(beast_http::field::access_control_allow_origin, origin);
}

// The origin is echoed back unchecked, so callers must pass only an origin that check allowed;
// max-age lets the browser reuse this answer for 600 seconds.
Response CorsPolicy::preflight(std::string_view origin, unsigned version, bool keep_alive) const {
  Response res{beast_http::status::no_content, version};
  res.set(beast_http::field::access_control_allow_origin, origin);
  res.set(beast_http::field::access_control_allow_methods, "GET, POST, OPTIONS");
  res.set(beast_http::field::access_control_allow_headers, "Authorization, Content-Type, Idempotency-Key");
  res.set(beast_http::field::access_control_max_age, "600");
  res.set(beast_http::field::vary, "Origin");
  res.keep_alive(keep_alive);
  res.prepare_payload();
  return res;
}

}  // namespace obrivo::server::http
