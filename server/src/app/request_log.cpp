/*
 * Formats one request as a line and writes it to standard output under one process-wide lock.
 */
#include "app/request_log.hpp"

#include <cstdio>
#include <mutex>

#include "db/seed_admin.hpp"

namespace obrivo::server::app {

std::string log_line(std::chrono::system_clock::time_point when, std::string_view operation, int status,
                     std::chrono::steady_clock::duration took, std::string_view user_id) {
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  char millis[32];
  // One decimal: 12.34 ms prints as "12.3".
  std::snprintf(millis, sizeof millis, "%.1f", ms);
  std::string line = db::iso_timestamp(when);
  line += " op=";
  // An empty operation or user id prints as "-".
  line += operation.empty() ? "-" : operation;
  line += " status=" + std::to_string(status) + " ms=" + millis + " user=";
  line += user_id.empty() ? "-" : user_id;
  line += '\n';
  return line;
}

void write_log_line(const std::string& line) {
  // One mutex for all callers; the flush pushes each line out at once, even into a pipe.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace obrivo::server::app
