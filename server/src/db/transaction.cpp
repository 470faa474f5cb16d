/*
 * Supports run_serializable's retry loop: the SQLSTATEs that count as contention, and a random
 * pause whose ceiling grows with each attempt.
 */
#include "db/transaction.hpp"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace obrivo::server::db {

bool is_retryable_sqlstate(std::string_view sqlstate) { return sqlstate == "40001" || sqlstate == "40P01"; }

void pause_before_retry(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  // Attempt 2 gives a ceiling of 1000 µs and attempt 3 gives 2000; from attempt 7 (32000) the
  // ceiling is capped at 20000 µs.
  const int ceiling_us = std::min(20000, 250 << std::min(attempt, 10));
  std::uniform_int_distribution<int> pick(0, ceiling_us);
  std::this_thread::sleep_for(std::chrono::microseconds(pick(random)));
}

}  // namespace obrivo::server::db
