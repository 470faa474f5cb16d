// What the request handlers share: settings, the database, the sign-in
// throttle and the hashing threads.
#pragma once

#include <string>

#include "auth/hash_gate.hpp"
#include "auth/throttle.hpp"
#include "config/config.hpp"
#include "db/executor.hpp"

namespace obrivo::server::app {

class TestClock;

struct Services {
  const config::Config& config;
  db::Executor& db;
  auth::Throttle& throttle;
  auth::HashGate& hash_gate;
  std::string unknown_user_hash;    // at config.hash_iterations
  TestClock* test_clock = nullptr;  // set only when the test hooks are on
};

// An operation's answer as the HTTP layer sends it.
struct CallResult {
  int status = 200;
  std::string body;     // JSON text
  std::string user_id;  // for the log; empty when nobody was identified
};

CallResult error_result(int status, const std::string& message);

}  // namespace obrivo::server::app
