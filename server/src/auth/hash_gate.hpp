// Password hashing runs on its own few threads, never on the threads that
// serve requests or talk to the database, and only a bounded number of
// sign-ins may wait for it: past that, a sign-in is refused at once, so a
// flood of sign-ins cannot take the processors from everything else.
#pragma once

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <optional>

namespace obrivo::server::auth {

class HashGate {
 public:
  // threads: hashes computed at once; max_waiting: admitted sign-ins at most.
  HashGate(int threads, int max_waiting);
  ~HashGate();

  class Ticket {
   public:
    explicit Ticket(std::atomic<int>* count) : count_(count) {}
    Ticket(Ticket&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    Ticket& operator=(Ticket&&) = delete;
    ~Ticket() {
      if (count_) count_->fetch_sub(1);
    }

   private:
    std::atomic<int>* count_;
  };

  // A place in the queue, or nullopt when it is full.
  std::optional<Ticket> admit();
  boost::asio::thread_pool::executor_type executor() { return pool_.get_executor(); }
  void stop();

 private:
  boost::asio::thread_pool pool_;
  std::atomic<int> admitted_{0};
  int max_waiting_;
};

}  // namespace obrivo::server::auth
