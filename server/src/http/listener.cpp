/*
 * Runs the accept loop as a coroutine. Each accepted socket gets a strand of its own, a slot in
 * the shared open-connection counter, and a detached serve_connection coroutine. The counter goes
 * up here and comes down in ConnectionSlot's destructor when that coroutine ends, so the limit
 * counts live connections. The loop returns when the acceptor is closed or cancelled.
 */
#include "http/listener.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <iostream>

#include "http/session.hpp"

namespace obrivo::server::http {

namespace asio = boost::asio;

asio::awaitable<void> accept_connections(asio::ip::tcp::acceptor& acceptor, Router& router, asio::ssl::context* tls,
                                         int max_connections, std::atomic<int>& open) {
  const auto executor = co_await asio::this_coro::executor;
  for (;;) {
    auto [ec, socket] =
        co_await acceptor.async_accept(asio::make_strand(executor), asio::as_tuple(asio::use_awaitable));
    // A cancelled accept or a closed acceptor means the server is stopping, so the loop ends
    // instead of pausing.
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (ec) {
      // Out of descriptors or the like: wait a little rather than spin.
      std::cerr << "accept failed: " << ec.message() << std::endl;
      asio::steady_timer pause(executor, std::chrono::milliseconds(50));
      co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
      continue;
    }
    // fetch_add returns the earlier count: with a limit of 100, the 101st connection sees 100,
    // undoes its increment, and is closed with no response.
    if (open.fetch_add(1) >= max_connections) {
      open.fetch_sub(1);
      boost::system::error_code ignored;
      socket.close(ignored);
      continue;
    }
    // The socket was accepted onto a new strand, so its executor is that strand and the
    // connection's coroutine runs serialized on it.
    auto strand = socket.get_executor();
    asio::co_spawn(strand, serve_connection(std::move(socket), router, tls, ConnectionSlot(open)),
                   [](std::exception_ptr failure) {
                     // Exceptions escaping serve_connection are logged here and never rethrown, so
                     // they cannot stop the io_context; non-standard exceptions are dropped
                     // silently.
                     if (!failure) return;
                     try {
                       std::rethrow_exception(failure);
                     } catch (const std::exception& e) {
                       std::cerr << "connection ended by a fault: " << e.what() << std::endl;
                     } catch (...) {
                     }
                   });
  }
}

}  // namespace obrivo::server::http
