// Cross-origin rules: the desktop page's origin and the configured extra ones
// may call the API from a browser; a request with any other Origin is refused
// before it runs. Requests without an Origin (not from a page) pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/responses.hpp"

namespace obrivo::server::http {

inline constexpr std::string_view kDesktopOrigin = "obrivo://localhost";

enum class OriginCheck { absent, allowed, refused };

class CorsPolicy {
 public:
  explicit CorsPolicy(const std::vector<std::string>& extra_origins);

  OriginCheck check(std::string_view origin_header, bool has_origin) const;

  // Access-Control-Allow-Origin for an allowed origin, Vary: Origin always.
  void decorate(Response& res, std::string_view origin, OriginCheck check) const;

  // The answer to a preflight request from an allowed origin.
  Response preflight(std::string_view origin, unsigned version, bool keep_alive) const;

 private:
  std::vector<std::string> allowed_;  // lower case
};

}  // namespace obrivo::server::http
