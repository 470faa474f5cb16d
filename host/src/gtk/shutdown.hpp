// An orderly end: the web engine's helper processes finish their work (the
// network process writes out local storage) before this process ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace obrivo::gtk {

// The web engine's helper processes (web, network) this process started.
std::vector<pid_t> web_helper_processes();

// Runs the default main context until every process in pids has ended or the
// limit has passed; returns how many still run.
std::size_t wait_for_processes(const std::vector<pid_t>& pids, std::chrono::milliseconds limit);

}  // namespace obrivo::gtk
