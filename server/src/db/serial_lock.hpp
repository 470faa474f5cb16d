// Changes to one record made one at a time, across every server on the
// database: a session-level advisory lock taken before the transaction
// starts (so the transaction's snapshot is taken once the lock is held, and
// sees what the writer before it committed) and let go after it ends.
#pragma once

#include <pqxx/pqxx>
#include <string>

namespace obrivo::server::db {

class SerialLock {
 public:
  SerialLock(pqxx::connection& conn, std::string key);
  ~SerialLock();
  SerialLock(const SerialLock&) = delete;
  SerialLock& operator=(const SerialLock&) = delete;

 private:
  pqxx::connection& conn_;
  std::string key_;
};

}  // namespace obrivo::server::db
