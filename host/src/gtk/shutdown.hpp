// An orderly end: the web engine's helper processes finish their work (the
// network process writes out local storage) before this process ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace obrivo::gtk {

// The web engine's helper processes (web, network) this process started.
std::vector<pid_t> web_helper_processes();

// Tells an engine that is busy (a burst of writes on a loaded machine, which
// may take many seconds to store) from one that hangs: how long its processes
// have gone without using any processor time.
class EngineProgress {
 public:
  explicit EngineProgress(std::vector<pid_t> pids);
  // True once none of the processes has used processor time for `limit`
  // (processes that have ended use none).
  bool stalled_for(std::chrono::milliseconds limit);

 private:
  std::vector<pid_t> pids_;
  unsigned long long ticks_ = 0;
  std::chrono::steady_clock::time_point last_progress_;
};

// How long an engine that does nothing is waited for at close, and how long
// one that keeps busy (a page that spins without end).
inline constexpr std::chrono::seconds kEngineStallLimit{5};
inline constexpr std::chrono::seconds kEngineBusyLimit{60};

// Runs the default main context until every process in pids has ended, or
// they have stalled for kEngineStallLimit, or kEngineBusyLimit has passed;
// returns how many still run.
std::size_t wait_for_processes(const std::vector<pid_t>& pids);

}  // namespace obrivo::gtk
