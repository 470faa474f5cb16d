/*
 * Owns the hashing thread pool and a count of admitted sign-ins. admit raises the count, and the
 * Ticket it returns lowers the count again when destroyed.
 */
#include "auth/hash_gate.hpp"

namespace obrivo::server::auth {

HashGate::HashGate(int threads, int max_waiting)
    : pool_(static_cast<std::size_t>(threads)), max_waiting_(max_waiting) {}

// Stopping and joining here makes destruction wait for the hashing jobs already running on the
// pool.
HashGate::~HashGate() { stop(); }

std::optional<HashGate::Ticket> HashGate::admit() {
  int current = admitted_.load();
  // This compare-and-swap loop makes the limit check and the increment act as one step, so
  // concurrent callers cannot push the count past max_waiting_. A failed exchange reloads current
  // and checks again.
  do {
    if (current >= max_waiting_) return std::nullopt;
  } while (!admitted_.compare_exchange_weak(current, current + 1));
  return Ticket(&admitted_);
}

void HashGate::stop() {
  pool_.stop();
  pool_.join();
}

}  // namespace obrivo::server::auth
