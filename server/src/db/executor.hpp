// Database work runs on threads of its own, one per pooled connection, so the
// threads that serve connections never block on PostgreSQL. A request's
// coroutine awaits the work and carries on where it was.
#pragma once

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <type_traits>

#include "db/pool.hpp"

namespace obrivo::server::db {

class Executor {
 public:
  Executor(Pool& pool, int threads) : pool_(pool), threads_(static_cast<std::size_t>(threads)) {}
  ~Executor() { stop(); }

  // Awaits fn(connection&) run on a database thread; its exception comes back
  // as the awaited one (a broken connection as DatabaseUnavailable).
  template <class F>
  boost::asio::awaitable<std::invoke_result_t<F&, pqxx::connection&>> run(F fn) {
    using R = std::invoke_result_t<F&, pqxx::connection&>;
    // Named rather than temporary: g++ 12 destroys some temporaries of a
    // co_await expression twice, so no awaited expression here or in the
    // callers creates one that owns memory.
    auto work = [this, fn = std::move(fn)]() mutable -> boost::asio::awaitable<R> {
      co_return pool_.with_connection(fn);
    };
    auto spawned = boost::asio::co_spawn(threads_.get_executor(), std::move(work), boost::asio::use_awaitable);
    co_return co_await std::move(spawned);
  }

  void stop() {
    threads_.stop();
    threads_.join();
  }

 private:
  Pool& pool_;
  boost::asio::thread_pool threads_;
};

}  // namespace obrivo::server::db
