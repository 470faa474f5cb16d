// One line per request on standard output: time, operation, status,
// milliseconds, user id. Nothing else of the request is written (never a
// password, hash or token).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace obrivo::server::app {

std::string log_line(std::chrono::system_clock::time_point when, std::string_view operation, int status,
                     std::chrono::steady_clock::duration took, std::string_view user_id);

// Writes the line whole, so lines of concurrent requests never mix.
void write_log_line(const std::string& line);

}  // namespace obrivo::server::app
