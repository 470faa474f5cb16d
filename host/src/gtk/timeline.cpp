/*
 * Logs start-up milestones at debug level, timed against a steady clock read once at static
 * initialisation, with the calling thread's processor time beside each.
 */
#include "timeline.hpp"

#include <glib.h>

#include <chrono>
#include <ctime>

namespace obrivo::gtk {

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

void timeline(const char* milestone) {
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  // Seconds and nanoseconds become milliseconds: for example, tv_sec 1 and tv_nsec 250000000 log
  // 1250.0 ms.
  g_debug("timeline: %s at %.1f ms (main thread cpu %.1f ms)", milestone, ms,
          static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
}

}  // namespace obrivo::gtk
