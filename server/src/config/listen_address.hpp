// The address and port the server listens on, read from "address:port".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace obrivo::server::config {

struct ListenAddress {
  std::string address;  // a numeric IPv4 or IPv6 address
  std::uint16_t port = 0;
  bool operator==(const ListenAddress&) const = default;
};

// "127.0.0.1:8470", "[::1]:8470", "localhost:8470"; nullopt when malformed.
// Port 0 asks the system for a free port.
std::optional<ListenAddress> parse_listen_address(std::string_view text);

std::string to_string(const ListenAddress& listen);

}  // namespace obrivo::server::config
