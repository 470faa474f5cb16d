/*
 * Serves one connection as a coroutine. serve_connection sets up a plain or TLS stream and runs
 * serve_requests, which reads one request, routes it, writes the answer and logs it, looping until
 * an error or an answer without keep-alive. Each read and write gets a fresh deadline on the
 * lowest-layer tcp_stream just before it, so a silent peer times out. Read failures become a final
 * 4xx through refuse, which drains input briefly before the close.
 */
#include "http/session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <iostream>

#include "app/request_log.hpp"
#include "http/request_body.hpp"

namespace obrivo::server::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::use_awaitable;
constexpr auto kTuple = asio::as_tuple(use_awaitable);

namespace {

// The drain stops at whichever comes first: 2 seconds or 4 MiB.
constexpr auto kDrainTimeout = std::chrono::seconds(2);
constexpr std::size_t kDrainBytes = 4 * 1024 * 1024;

// The peer went away or fell silent: nothing to answer.
bool is_disconnect(const beast::error_code& ec) {
  // These codes mean the peer left or went quiet; any other read error is treated as malformed
  // input and answered with 400.
  return ec == beast_http::error::end_of_stream || ec == asio::error::eof || ec == beast::error::timeout ||
         ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
         ec == asio::error::broken_pipe || ec == asio::ssl::error::stream_truncated;
}

// iequals lets "100-Continue" match as well.
bool wants_continue(const Request& req) {
  const auto it = req.find(beast_http::field::expect);
  return it != req.end() && beast::iequals(it->value(), "100-continue");
}

void log_request(std::chrono::system_clock::time_point when, std::chrono::steady_clock::time_point started,
                 std::string_view operation, int status, std::string_view user_id) {
  app::write_log_line(app::log_line(when, operation, status, std::chrono::steady_clock::now() - started, user_id));
}

// Answers a request that is refused before it is read whole, then reads a
// little of what the client still sends so that it sees the answer rather
// than a reset connection, and closes.
template <class Stream>
asio::awaitable<void> refuse(Stream& stream, beast::flat_buffer& buffer, int status, const char* message) {
  // Refusals always answer as HTTP/1.1 without keep-alive, whatever version the request used.
  Response res = json_response(status, error_json(message), 11, false);
  beast::get_lowest_layer(stream).expires_after(kRequestTimeout);
  auto [ec, n] = co_await beast_http::async_write(stream, res, kTuple);
  if (ec) co_return;
  // Bytes already buffered are discarded; drained input goes into scrap and is thrown away.
  buffer.clear();
  beast::get_lowest_layer(stream).expires_after(kDrainTimeout);
  std::size_t drained = 0;
  char scrap[16 * 1024];
  while (drained < kDrainBytes) {
    auto [read_ec, got] = co_await stream.async_read_some(asio::buffer(scrap), kTuple);
    if (read_ec) break;
    drained += got;
  }
}

template <class Stream>
asio::awaitable<void> serve_requests(Stream& stream, Router& router, const std::string& peer) {
  beast::flat_buffer buffer;
  for (;;) {
    // A beast parser handles a single message, so a new one is made for each request, while the
    // buffer persists and keeps bytes pipelined after the previous request.
    RequestParser parser;
    apply_limits(parser);
    beast::get_lowest_layer(stream).expires_after(kRequestTimeout);

    auto [ec, n] = co_await beast_http::async_read_header(stream, buffer, parser, kTuple);
    // The clocks start once the header has arrived, so idle time between keep-alive requests is
    // not logged as request time.
    const auto when = std::chrono::system_clock::now();
    const auto started = std::chrono::steady_clock::now();
    // The interim 100 is sent only when a body is still expected and the header was accepted; a
    // body announced over the limit has already failed, so it never gets one.
    if (!ec && wants_continue(parser.get()) && !parser.is_done()) {
      beast_http::response<beast_http::empty_body> proceed{beast_http::status::continue_, 11};
      std::tie(ec, n) = co_await beast_http::async_write(stream, proceed, kTuple);
    }
    if (!ec && !parser.is_done()) std::tie(ec, n) = co_await beast_http::async_read(stream, buffer, parser, kTuple);
    // body_limit can come from either the header read or the body read.
    if (ec == beast_http::error::body_limit) {
      log_request(when, started, "-", 413, {});
      co_await refuse(stream, buffer, 413, kTooLarge);
      co_return;
    }
    if (ec == beast_http::error::header_limit) {
      log_request(when, started, "-", 431, {});
      co_await refuse(stream, buffer, 431, kBadRequest);
      co_return;
    }
    if (ec) {
      // A plain disconnect ends the connection quietly and is not logged.
      if (!is_disconnect(ec)) {
        log_request(when, started, "-", 400, {});
        co_await refuse(stream, buffer, 400, kBadRequest);
      }
      co_return;
    }

    const Request& req = parser.get();
    Routed routed;
    try {
      auto routing = router.route(req, peer);
      routed = co_await std::move(routing);
    } catch (const std::exception& e) {
      std::cerr << "request failed: " << e.what() << std::endl;
      // The 500 answer carries keep_alive false, so the connection closes after it.
      routed = Routed{json_response(500, error_json(kInternalError), req.version(), false), "-", {}};
    }
    const int status = static_cast<int>(routed.response.result_int());
    // The body is cleared after prepare_payload, so a HEAD answer keeps the Content-Length that
    // GET would send but writes no body.
    if (req.method() == beast_http::verb::head) routed.response.body().clear();
    // Taken from the response, which followed the request's keep-alive unless routing failed.
    const bool keep_alive = routed.response.keep_alive();
    beast::get_lowest_layer(stream).expires_after(kRequestTimeout);
    std::tie(ec, n) = co_await beast_http::async_write(stream, routed.response, kTuple);
    // Logged even when the write failed, with the status that was meant to be sent.
    log_request(when, started, routed.operation, status, routed.user_id);
    if (ec || !keep_alive) co_return;
  }
}

}  // namespace

// The slot parameter lives in the coroutine frame, so the connection count drops only when this
// coroutine finishes.
asio::awaitable<void> serve_connection(asio::ip::tcp::socket socket, Router& router, asio::ssl::context* tls,
                                       ConnectionSlot slot) {
  (void)slot;  // held until the connection ends
  try {
    socket.set_option(asio::ip::tcp::no_delay(true));
    beast::error_code peer_ec;
    const auto endpoint = socket.remote_endpoint(peer_ec);
    // The peer is logged as "?" when the remote endpoint cannot be read.
    const std::string peer = peer_ec ? std::string("?") : endpoint.address().to_string();

    if (tls) {
      beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
      beast::get_lowest_layer(stream).expires_after(kRequestTimeout);
      auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, kTuple);
      // A failed or timed-out handshake ends the connection without a log line.
      if (ec) co_return;
      co_await serve_requests(stream, router, peer);
      // The TLS close exchange gets its own 5-second limit.
      beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
      co_await stream.async_shutdown(kTuple);
    } else {
      beast::tcp_stream stream(std::move(socket));
      co_await serve_requests(stream, router, peer);
      beast::error_code ignored;
      // For plain HTTP only the send side is shut down; the socket closes when the stream is
      // destroyed.
      stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }
  } catch (const std::exception& e) {
    // Exceptions such as a failing set_option are logged here, so they do not reach the listener's
    // completion handler.
    std::cerr << "connection failed: " << e.what() << std::endl;
  }
}

}  // namespace obrivo::server::http
