// Failed sign-ins, counted per user name and per address. After kFreeFailures
// failures of one key within the window, that key is refused until a delay has
// passed since its last failure; the delay doubles with each further failure,
// up to a ceiling. Refusal comes before any password is hashed. Memory is
// bounded: each key keeps its last few failure times, and each table a fixed
// number of keys (the stalest go first).
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace obrivo::server::auth {

class Throttle {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  struct Limits {
    int free_failures = 5;
    Clock::duration window = std::chrono::minutes(15);
    Clock::duration first_delay = std::chrono::seconds(15);
    Clock::duration max_delay = std::chrono::minutes(15);
    std::size_t max_keys = 10000;  // per table
  };

  explicit Throttle(Now now = Clock::now) : Throttle(Limits{}, std::move(now)) {}
  Throttle(Limits limits, Now now);

  // False: refuse this attempt without checking the password.
  bool allowed(std::string_view username, std::string_view address);
  void record_failure(std::string_view username, std::string_view address);
  // A good password clears its user name's failures (the address keeps its own).
  void record_success(std::string_view username);

  // The delay a key with that many failures in the window waits after its last one.
  Clock::duration delay_after(int failures) const;
  std::size_t tracked_keys() const;
  // Forgets every failure.
  void clear();

 private:
  struct Entry {
    std::deque<Clock::time_point> failures;  // oldest first, at most kept_failures
  };
  using Table = std::unordered_map<std::string, Entry>;

  bool locked(Table& table, const std::string& key, Clock::time_point now);
  void add_failure(Table& table, const std::string& key, Clock::time_point now);
  void prune(Entry& entry, Clock::time_point now) const;
  void make_room(Table& table, Clock::time_point now);
  std::size_t kept_failures() const;

  Limits limits_;
  Now now_;
  mutable std::mutex mutex_;
  Table by_user_;
  Table by_address_;
};

// The key an address is counted under: an IPv4 address as it is, an IPv6
// address by its /64 network (one host usually holds a whole /64).
std::string address_key(std::string_view address);

}  // namespace obrivo::server::auth
