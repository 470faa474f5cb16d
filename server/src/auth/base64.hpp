// Standard base64 (with padding), as the desktop writes salts and digests, and
// the URL-safe form without padding used for session tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obrivo::server::auth {

using Bytes = std::vector<std::uint8_t>;

std::string to_base64(const Bytes& bytes);
std::string to_base64url(const Bytes& bytes);
// nullopt when the text is not base64 a browser's atob() would take.
std::optional<Bytes> from_base64(std::string_view text);

}  // namespace obrivo::server::auth
