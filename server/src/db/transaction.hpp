// One operation, one SERIALIZABLE transaction: a serialization failure or a
// deadlock (SQLSTATE 40001, 40P01) runs the whole function again, a bounded
// number of times, after a short random pause.
#pragma once

#include <pqxx/pqxx>
#include <stdexcept>
#include <string_view>

namespace obrivo::server::db {

inline constexpr int kMaxAttempts = 12;

// Every attempt failed on contention with other transactions.
class ContentionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool is_retryable_sqlstate(std::string_view sqlstate);

// Sleeps before attempt number `attempt` (2, 3, ...): random, growing, a few ms.
void pause_before_retry(int attempt);

template <class F>
auto run_serializable(pqxx::connection& conn, F&& fn) {
  for (int attempt = 1;; ++attempt) {
    try {
      pqxx::work tx(conn);
      tx.exec0("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
      auto result = fn(tx);
      tx.commit();
      return result;
    } catch (const pqxx::serialization_failure&) {
    } catch (const pqxx::deadlock_detected&) {
    } catch (const pqxx::sql_error& e) {
      if (!is_retryable_sqlstate(e.sqlstate())) throw;
    }
    if (attempt >= kMaxAttempts) throw ContentionError("transaction kept conflicting with others");
    pause_before_retry(attempt + 1);
  }
}

}  // namespace obrivo::server::db
