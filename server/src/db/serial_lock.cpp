#include "db/serial_lock.hpp"

#include <utility>

namespace obrivo::server::db {

SerialLock::SerialLock(pqxx::connection& conn, std::string key) : conn_(conn), key_(std::move(key)) {
  pqxx::nontransaction n(conn_);
  n.exec_params("select pg_advisory_lock(hashtextextended($1, 0))", key_);
}

SerialLock::~SerialLock() {
  try {
    pqxx::nontransaction n(conn_);
    n.exec_params("select pg_advisory_unlock(hashtextextended($1, 0))", key_);
  } catch (...) {
    // A connection that broke took its session's locks with it.
  }
}

}  // namespace obrivo::server::db
