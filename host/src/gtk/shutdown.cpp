#include "shutdown.hpp"

#include <dirent.h>
#include <glib.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace obrivo::gtk {

namespace {

// The parent's process id and the command name from /proc/<pid>/stat.
bool read_stat(pid_t pid, pid_t& parent, std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "pid (name) state ppid ...": the name may hold spaces and parentheses.
  auto open = stat.find('(');
  auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) return false;
  name = stat.substr(open + 1, close - open - 1);
  parent = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
  return true;
}

}  // namespace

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

std::size_t wait_for_processes(const std::vector<pid_t>& pids, std::chrono::milliseconds limit) {
  // A pid file descriptor turns readable when its process ends, without
  // reaping it (GLib reaps the engine's processes).
  std::vector<pollfd> running;
  for (pid_t pid : pids) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) running.push_back({fd, POLLIN, 0});
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!running.empty() && std::chrono::steady_clock::now() < deadline) {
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
