// One client connection: reads requests one after another (HTTP/1.1
// keep-alive), answers each through the router, logs it. Bodies over the
// limit get 413 without being read; a connection silent or slow past the
// timeout is closed; nothing a request does ends the process.
#pragma once

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <chrono>
#include <optional>

#include "http/router.hpp"

namespace obrivo::server::http {

inline constexpr auto kRequestTimeout = std::chrono::seconds(20);

// Counts open connections; a slot is freed when its holder goes.
class ConnectionSlot {
 public:
  explicit ConnectionSlot(std::atomic<int>& open) : open_(&open) {}
  ConnectionSlot(ConnectionSlot&& other) noexcept : open_(std::exchange(other.open_, nullptr)) {}
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(ConnectionSlot&&) = delete;
  ~ConnectionSlot() {
    if (open_) open_->fetch_sub(1);
  }

 private:
  std::atomic<int>* open_;
};

// tls: the context to serve HTTPS with, or nullptr for plain HTTP.
boost::asio::awaitable<void> serve_connection(boost::asio::ip::tcp::socket socket, Router& router,
                                              boost::asio::ssl::context* tls, ConnectionSlot slot);

}  // namespace obrivo::server::http
