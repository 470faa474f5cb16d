/*
 * Hands out connection slots from a fixed vector, waiting up to ten seconds for a free one, and
 * opens or reopens a slot's connection on demand. A Lease holds one slot for its lifetime and
 * returns it to the free list when destroyed. Connection attempts are serialized, and after a
 * failure they are spaced at least a second apart.
 */
#include "db/pool.hpp"

namespace obrivo::server::db {
namespace {

constexpr auto kWaitForSlot = std::chrono::seconds(10);
constexpr auto kReconnectPause = std::chrono::seconds(1);

}  // namespace

Pool::Pool(std::string url, int size, std::function<void(pqxx::connection&)> on_connect)
    : url_(std::move(url)), on_connect_(std::move(on_connect)), slots_(static_cast<std::size_t>(size)) {
  // free_ points into slots_, which is sized once here and not resized afterwards, so the pointers
  // stay valid.
  for (auto& slot : slots_) free_.push_back(&slot);
}

Pool::Slot* Pool::acquire() {
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wakeups; after ten seconds without a free slot the caller gets
  // DatabaseUnavailable.
  if (!available_.wait_for(lock, kWaitForSlot, [this] { return !free_.empty(); })) {
    throw DatabaseUnavailable("no database connection free");
  }
  Slot* slot = free_.back();
  free_.pop_back();
  return slot;
}

void Pool::release(Slot* slot) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(slot);
  }
  available_.notify_one();
}

// If acquire throws, no Lease exists and nothing is released.
Pool::Lease::Lease(Pool& pool) : pool_(pool), slot_(pool.acquire()) {}

Pool::Lease::~Lease() { pool_.release(slot_); }

// The slot stays leased without a connection, so the next connection() call opens a new one.
void Pool::Lease::discard() { slot_->conn.reset(); }

pqxx::connection& Pool::Lease::connection() {
  if (slot_->conn && slot_->conn->is_open()) return *slot_->conn;
  slot_->conn.reset();
  {
    // While the database is away, one attempt a second; the others fail at once.
    std::lock_guard lock(pool_.connect_mutex_);
    const auto now = std::chrono::steady_clock::now();
    // A default time_point means no failure since the last success. Within a second of a failure,
    // each caller throws without trying to connect.
    if (pool_.last_failed_connect_ != std::chrono::steady_clock::time_point{} &&
        now - pool_.last_failed_connect_ < kReconnectPause) {
      throw DatabaseUnavailable("database unreachable");
    }
    try {
      auto conn = std::make_unique<pqxx::connection>(pool_.url_);
      // on_connect runs before the slot takes the connection. If it throws, the connection is
      // dropped and counted as a failed attempt.
      if (pool_.on_connect_) pool_.on_connect_(*conn);
      slot_->conn = std::move(conn);
      pool_.last_failed_connect_ = {};
    } catch (const std::exception& e) {
      pool_.last_failed_connect_ = now;
      throw DatabaseUnavailable(e.what());
    }
  }
  return *slot_->conn;
}

}  // namespace obrivo::server::db
