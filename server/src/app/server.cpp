/*
 * Runs the server until SIGINT or SIGTERM. serve loads the TLS certificate when configured,
 * prepares the database and binds the listener, returning an exit code if any of these fails. It
 * then joins the pool, executor, throttle, hash gate and services into the dispatcher and router,
 * spawns the accept loop and runs the event loop on worker_threads() threads. Once every thread
 * returns, the hash gate and the database executor are stopped.
 */
#include "app/server.hpp"

#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <iostream>
#include <thread>

#include "app/dispatcher.hpp"
#include "app/startup.hpp"
#include "app/test_hooks.hpp"
#include "app/version.hpp"
#include "auth/passwords.hpp"
#include "auth/sessions.hpp"
#include "http/listener.hpp"

namespace obrivo::server::app {

namespace asio = boost::asio;

namespace {

std::unique_ptr<asio::ssl::context> tls_context(const config::Config& config) {
  auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
  // Only TLS 1.2 and later are accepted, and a fresh Diffie-Hellman key is used for each exchange.
  ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                   asio::ssl::context::single_dh_use);
  ctx->use_certificate_chain_file(config.tls_cert);
  ctx->use_private_key_file(config.tls_key, asio::ssl::context::pem);
  return ctx;
}

// hardware_concurrency may report 0, so at least one thread always runs.
int worker_threads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace

int serve(const config::Config& config) {
  std::unique_ptr<asio::ssl::context> tls;
  if (config.tls()) {
    try {
      tls = tls_context(config);
    } catch (const std::exception& e) {
      std::cerr << "obrivo-server: cannot use the TLS certificate and key: " << e.what() << std::endl;
      return kExitBadSettings;
    }
  }
  // The database is readied before the port is taken; a non-zero status ends serve with it.
  if (const int status = prepare_database(config); status != 0) return status;

  asio::io_context io(worker_threads());
  asio::ip::tcp::acceptor acceptor(io);
  try {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(config.listen.address), config.listen.port);
    acceptor.open(endpoint.protocol());
    // Lets a restart bind the port while old connections are still closing.
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
  } catch (const std::exception& e) {
    std::cerr << "obrivo-server: cannot listen on " << config::to_string(config.listen) << ": " << e.what()
              << std::endl;
    return kExitFailure;
  }

  db::Pool pool(config.database_url, config.pool_size, auth::prepare_session_statements);
  db::Executor database(pool, config.pool_size);
  TestClock test_clock;
  // The throttle always reads time through test_clock. Only with test hooks on does services hold
  // the clock that the hooks can advance.
  auth::Throttle throttle([&test_clock] { return test_clock.now(); });
  if (config.test_hooks) std::cout << "test hooks on: the sign-in throttle's clock obeys testAdvanceClock" << std::endl;
  // Hashing gets one thread of the two or more; up to 32 sign-ins wait for it.
  auth::HashGate hash_gate(std::max(1, worker_threads() / 2), 32);
  Services services{config,
                    database,
                    throttle,
                    hash_gate,
                    auth::unknown_user_hash(config.hash_iterations),
                    config.test_hooks ? &test_clock : nullptr};
  Dispatcher dispatcher(services);
  http::Router router(dispatcher, http::CorsPolicy(config.extra_origins));
  // Shared with the accept loop, which counts open connections against max_connections.
  std::atomic<int> open_connections{0};

  asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code&, int) {
    boost::system::error_code ignored;
    // Closing the acceptor ends the accept loop, and stopping the context makes each thread's
    // run() return.
    acceptor.close(ignored);
    io.stop();
  });
  asio::co_spawn(io, http::accept_connections(acceptor, router, tls.get(), config.max_connections, open_connections),
                 asio::detached);

  // Read after binding, so a configured port 0 prints the port actually chosen.
  const auto bound = acceptor.local_endpoint();
  std::cout << "obrivo-server " << kVersion << " listening on " << (tls ? "https://" : "http://")
            << config::to_string({bound.address().to_string(), bound.port()}) << std::endl;

  auto run = [&io] {
    for (;;) {
      try {
        io.run();
        return;
      } catch (const std::exception& e) {
        std::cerr << "fault in the event loop: " << e.what() << std::endl;
      }
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread runs the loop too.
  for (int i = 1; i < worker_threads(); ++i) threads.emplace_back(run);
  run();
  for (auto& t : threads) t.join();
  // Stopped only after every thread has joined, so no handler still uses them.
  hash_gate.stop();
  database.stop();
  std::cout << "obrivo-server stopped" << std::endl;
  return 0;
}

}  // namespace obrivo::server::app
