/*
 * Parses "address:port" into a ListenAddress, checking the port range and that the host is a
 * numeric address, and writes one back in the same form.
 */
#include "config/listen_address.hpp"

#include <boost/asio/ip/address.hpp>
#include <charconv>

namespace obrivo::server::config {

std::optional<ListenAddress> parse_listen_address(std::string_view text) {
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    // Bracketed form: "[::1]:8470" gives close 4, host "::1" and port "8470".
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // Splits at the last colon. A host that still holds a colon is refused, so "::1:80" fails
    // instead of being read ambiguously.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 needs brackets
  }
  // Ports of more than five characters, such as "008470", are refused before the value check; port
  // 0 passes.
  if (port.empty() || port.size() > 5) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (ec != std::errc{} || end != port.data() + port.size() || value > 65535) return std::nullopt;

  // Only "localhost" is mapped. Other host names fail make_address, which accepts numeric
  // addresses only; an empty host fails too.
  std::string address = host == "localhost" ? "127.0.0.1" : std::string(host);
  boost::system::error_code bad;
  boost::asio::ip::make_address(address, bad);
  if (bad) return std::nullopt;
  return ListenAddress{std::move(address), static_cast<std::uint16_t>(value)};
}

std::string to_string(const ListenAddress& listen) {
  // A colon marks IPv6, which gets brackets: "::1" with 8470 gives "[::1]:8470".
  const bool v6 = listen.address.find(':') != std::string::npos;
  return (v6 ? "[" + listen.address + "]" : listen.address) + ":" + std::to_string(listen.port);
}

}  // namespace obrivo::server::config
