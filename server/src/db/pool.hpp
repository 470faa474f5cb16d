// A few long-lived connections to PostgreSQL. A connection that broke is
// dropped and made anew at its next use; while the database cannot be
// reached, callers fail at once with DatabaseUnavailable (a new attempt to
// connect at most once a second) and nothing waits on a dead server.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <vector>

namespace obrivo::server::db {

class DatabaseUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Pool {
 public:
  // on_connect runs once on every new connection (to prepare statements).
  Pool(std::string url, int size, std::function<void(pqxx::connection&)> on_connect);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs fn on a connection of the pool. A broken connection becomes
  // DatabaseUnavailable; any other exception passes through unchanged.
  //
  // A connection kept from earlier use may have died meanwhile (a database
  // restart): when it breaks before anything was committed, the work runs
  // once more on a new connection. A commit whose outcome is unknown is
  // never run again.
  template <class F>
  auto with_connection(F&& fn) {
    Lease lease(*this);
    for (bool retried = false;; retried = true) {
      const bool reused = lease.has_connection();
      try {
        return fn(lease.connection());
      } catch (const pqxx::broken_connection& e) {
        lease.discard();
        if (!reused || retried) throw DatabaseUnavailable(e.what());
      } catch (const pqxx::in_doubt_error& e) {
        lease.discard();
        throw DatabaseUnavailable(e.what());
      }
    }
  }

 private:
  struct Slot {
    std::unique_ptr<pqxx::connection> conn;
  };

  class Lease {
   public:
    explicit Lease(Pool& pool);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& connection();
    bool has_connection() const { return slot_->conn && slot_->conn->is_open(); }
    void discard();

   private:
    Pool& pool_;
    Slot* slot_;
  };

  Slot* acquire();
  void release(Slot* slot);

  std::string url_;
  std::function<void(pqxx::connection&)> on_connect_;
  std::vector<Slot> slots_;
  std::vector<Slot*> free_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::mutex connect_mutex_;
  std::chrono::steady_clock::time_point last_failed_connect_{};
};

}  // namespace obrivo::server::db
