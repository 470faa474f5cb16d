// Accepts connections and serves each on a strand of its own; past the
// connection limit a new connection is closed at once.
#pragma once

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "http/router.hpp"

namespace obrivo::server::http {

boost::asio::awaitable<void> accept_connections(boost::asio::ip::tcp::acceptor& acceptor, Router& router,
                                                boost::asio::ssl::context* tls, int max_connections,
                                                std::atomic<int>& open);

}  // namespace obrivo::server::http
