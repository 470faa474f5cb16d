// Controls a test run switches on (OBRIVO_TEST_HOOKS=1) and a server in
// service never offers: the sign-in throttle's clock moves forward on request
// rather than with time, and its failures can be forgotten between tests.
//   testAdvanceClock [milliseconds]  the throttle's clock jumps ahead
//   testResetThrottle []             every failure is forgotten
#pragma once

#include <atomic>
#include <optional>
#include <string_view>

#include "app/services.hpp"
#include "auth/throttle.hpp"
#include "ops/operation.hpp"

namespace obrivo::server::app {

class TestClock {
 public:
  auth::Throttle::Clock::time_point now() const {
    return auth::Throttle::Clock::now() + std::chrono::milliseconds(offset_ms_.load());
  }
  void advance(std::chrono::milliseconds by) { offset_ms_ += by.count(); }

 private:
  std::atomic<long long> offset_ms_{0};
};

// The hook's answer, or nullopt when the name is no hook.
std::optional<CallResult> run_test_hook(std::string_view operation, const Json& args, TestClock& clock,
                                        auth::Throttle& throttle);

}  // namespace obrivo::server::app
