#include "shutdown.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace obrivo::gtk {

namespace {

// /proc/<pid>/stat, or nothing once the process has ended. Read with read(2):
// a file stream throws when the process ends between the open and the read.
std::string read_stat_file(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[1024];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return n < 0 ? std::string() : text;
}

// The parent's process id and the command name from /proc/<pid>/stat.
bool read_stat(pid_t pid, pid_t& parent, std::string& name) {
  const std::string stat = read_stat_file(pid);
  // "pid (name) state ppid ...": the name may hold spaces and parentheses.
  auto open = stat.find('(');
  auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) return false;
  name = stat.substr(open + 1, close - open - 1);
  parent = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
  return true;
}

// The processor time (user and system, in clock ticks) a process has used;
// 0 once it has ended.
unsigned long long cpu_ticks(pid_t pid) {
  const std::string stat = read_stat_file(pid);
  auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  // After the name: state, ppid, pgrp, session, tty, tpgid, flags, minflt,
  // cminflt, majflt, cmajflt, utime, stime.
  std::istringstream fields(stat.substr(name_end + 1));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;
  unsigned long long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

}  // namespace

EngineProgress::EngineProgress(std::vector<pid_t> pids)
    : pids_(std::move(pids)), last_progress_(std::chrono::steady_clock::now()) {
  for (pid_t pid : pids_) ticks_ += cpu_ticks(pid);
}

bool EngineProgress::stalled_for(std::chrono::milliseconds limit) {
  unsigned long long ticks = 0;
  for (pid_t pid : pids_) ticks += cpu_ticks(pid);
  const auto now = std::chrono::steady_clock::now();
  // A process that ends takes its ticks with it: the sum may also fall.
  if (ticks != ticks_) last_progress_ = now;
  ticks_ = ticks;
  return now - last_progress_ >= limit;
}

std::vector<pid_t> web_helper_processes() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  const pid_t self = getpid();
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    pid_t parent = 0;
    std::string name;
    // The engine's processes are WebKitWebProcess and WebKitNetworkProcess;
    // programs the opener started are not waited for.
    if (read_stat(static_cast<pid_t>(pid), parent, name) && parent == self && name.starts_with("WebKit"))
      found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

std::size_t wait_for_processes(const std::vector<pid_t>& pids) {
  // A pid file descriptor turns readable when its process ends, without
  // reaping it (GLib reaps the engine's processes).
  std::vector<pollfd> running;
  for (pid_t pid : pids) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) running.push_back({fd, POLLIN, 0});
  }
  EngineProgress progress(pids);
  const auto deadline = std::chrono::steady_clock::now() + kEngineBusyLimit;
  while (!running.empty() && std::chrono::steady_clock::now() < deadline && !progress.stalled_for(kEngineStallLimit)) {
    // Let the engine's own messages and child watches run meanwhile.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (poll(running.data(), running.size(), 10) > 0) {
      std::erase_if(running, [](const pollfd& p) {
        if (!p.revents) return false;
        close(p.fd);
        return true;
      });
    }
  }
  for (const pollfd& p : running) close(p.fd);
  return running.size();
}

}  // namespace obrivo::gtk
