/*
 * Dispatches the two test operations by name and answers nullopt for any other name, so the caller
 * can go on to the ordinary operations.
 */
#include "app/test_hooks.hpp"

namespace obrivo::server::app {

std::optional<CallResult> run_test_hook(std::string_view operation, const Json& args, TestClock& clock,
                                        auth::Throttle& throttle) {
  if (operation == "testAdvanceClock") {
    // Takes exactly one non-negative integer. For example, [1500] moves the clock 1.5 s ahead,
    // while [-1], ["5"] or [] get a 400.
    if (args.size() != 1 || !args[0].is_number_integer() || args[0].get<long long>() < 0) {
      return error_result(400, "testAdvanceClock takes [milliseconds]");
    }
    clock.advance(std::chrono::milliseconds(args[0].get<long long>()));
    return CallResult{200, "null", {}};
  }
  if (operation == "testResetThrottle") {
    throttle.clear();
    return CallResult{200, "null", {}};
  }
  return std::nullopt;
}

}  // namespace obrivo::server::app
