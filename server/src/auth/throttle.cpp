/*
 * Limits failed sign-ins per user name and per address, using two tables of failure timestamps
 * guarded by one mutex. allowed looks an entry up and drops failures older than the window.
 * record_failure appends to both tables, and record_success clears only the name. Each table is
 * kept under max_keys by dropping expired entries, then the stalest one. Once free_failures is
 * reached, a key stays locked until its last failure plus a delay that doubles with each further
 * failure, up to max_delay.
 */
#include "auth/throttle.hpp"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace obrivo::server::auth {
namespace {

// Long user names are counted by their first bytes, so a key costs little.
constexpr std::size_t kMaxKeyBytes = 128;

// For example, a 300-byte name and another name sharing its first 128 bytes count as one key.
std::string key_of(std::string_view text) { return std::string(text.substr(0, kMaxKeyBytes)); }

}  // namespace

Throttle::Throttle(Limits limits, Now now) : limits_(limits), now_(std::move(now)) {}

// Each key keeps at most free_failures + 16 timestamps. This bounds memory, and the count, and
// with it the delay, stops growing there.
std::size_t Throttle::kept_failures() const { return static_cast<std::size_t>(limits_.free_failures) + 16; }

Throttle::Clock::duration Throttle::delay_after(int failures) const {
  if (failures < limits_.free_failures) return Clock::duration::zero();
  Clock::duration delay = limits_.first_delay;
  // With free_failures 3, first_delay 1 s and max_delay 60 s: 3 failures give 1 s, 4 give 2 s, 5
  // give 4 s, and 9 give 64 s, capped to 60 s. The loop stops doubling once max_delay is reached.
  for (int i = limits_.free_failures; i < failures && delay < limits_.max_delay; ++i) delay *= 2;
  return std::min(delay, limits_.max_delay);
}

void Throttle::prune(Entry& entry, Clock::time_point now) const {
  while (!entry.failures.empty() && now - entry.failures.front() >= limits_.window) entry.failures.pop_front();
}

// Prunes while it looks, and erases an entry left with no failures, so tables shrink without a
// separate sweep.
bool Throttle::locked(Table& table, const std::string& key, Clock::time_point now) {
  const auto it = table.find(key);
  if (it == table.end()) return false;
  prune(it->second, now);
  const auto& failures = it->second.failures;
  if (failures.empty()) {
    table.erase(it);
    return false;
  }
  const int count = static_cast<int>(failures.size());
  // The key is locked while now is before the last failure plus the delay. For example, 4 failures
  // with a 2 s delay and the last at t are allowed again from t + 2 s.
  return count >= limits_.free_failures && now < failures.back() + delay_after(count);
}

bool Throttle::allowed(std::string_view username, std::string_view address) {
  // The clock is read before the mutex is taken, so the call does not run under the lock.
  const auto now = now_();
  std::lock_guard lock(mutex_);
  // Both are looked at, so an expired entry of either goes.
  const bool user_locked = locked(by_user_, key_of(username), now);
  const bool address_locked = locked(by_address_, key_of(address), now);
  return !user_locked && !address_locked;
}

void Throttle::make_room(Table& table, Clock::time_point now) {
  // Below max_keys nothing happens. Otherwise a sweep drops entries whose failures have all
  // expired. Only if the table is still full is the entry with the oldest latest failure evicted.
  // Every entry left after the sweep holds a failure, so back() is valid.
  if (table.size() < limits_.max_keys) return;
  for (auto it = table.begin(); it != table.end();) {
    prune(it->second, now);
    it = it->second.failures.empty() ? table.erase(it) : std::next(it);
  }
  if (table.size() < limits_.max_keys) return;
  auto stalest = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return a.second.failures.back() < b.second.failures.back();
  });
  table.erase(stalest);
}

void Throttle::add_failure(Table& table, const std::string& key, Clock::time_point now) {
  auto it = table.find(key);
  if (it == table.end()) {
    // Room is made only when a new key arrives, so a failure on an existing key never evicts
    // another key.
    make_room(table, now);
    it = table.emplace(key, Entry{}).first;
  }
  auto& failures = it->second.failures;
  prune(it->second, now);
  failures.push_back(now);
  // Past the cap, the oldest timestamp is dropped.
  if (failures.size() > kept_failures()) failures.pop_front();
}

void Throttle::record_failure(std::string_view username, std::string_view address) {
  const auto now = now_();
  std::lock_guard lock(mutex_);
  add_failure(by_user_, key_of(username), now);
  add_failure(by_address_, key_of(address), now);
}

void Throttle::record_success(std::string_view username) {
  std::lock_guard lock(mutex_);
  // Only the name's entry is cleared; the address keeps its failures, so one good sign-in does not
  // unlock an address trying many names.
  by_user_.erase(key_of(username));
}

std::size_t Throttle::tracked_keys() const {
  std::lock_guard lock(mutex_);
  return by_user_.size() + by_address_.size();
}

void Throttle::clear() {
  std::lock_guard lock(mutex_);
  by_user_.clear();
  by_address_.clear();
}

std::string address_key(std::string_view address) {
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(std::string(address), ec);
  if (ec) return std::string(address);
  if (parsed.is_v6()) {
    const auto v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
  }
  return parsed.to_string();
}

}  // namespace obrivo::server::auth
