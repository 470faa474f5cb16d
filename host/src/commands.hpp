// Routing of the page's commands: the application command "greet" and the
// shell operations, the latter checked against the window's allow-list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"
#include "permissions.hpp"
#include "result.hpp"

namespace obrivo {

// What the shell operations need from the window system.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual std::string window_title() = 0;
  virtual std::pair<int, int> inner_size() = 0;
  virtual Result<> open_url(const std::string& url) = 0;
  virtual Result<> reveal_item(const std::string& path) = 0;
};

struct Reply {
  bool ok = false;
  std::string payload;  // the result as JSON when ok, else the error message

  static Reply value(const json::Value& v) { return {true, json::write(v)}; }
  static Reply error(std::string message) { return {false, std::move(message)}; }
  // The reply as the page's bridge script reads it.
  std::string to_json() const;
};

// Bridge messages larger than this are refused without parsing.
inline constexpr std::size_t kMaxMessageBytes = 1 << 20;

// The application's own command handler: handles "greet", nothing else.
std::optional<Reply> handle_app_command(std::string_view command, const json::Value& args);

// An application command handler: a reply for the commands it knows, nullopt
// for every other name.
using AppCommandHandler = std::optional<Reply> (*)(std::string_view command, const json::Value& args);

// Routes a command to the application handler or to the shell.
Reply dispatch(std::string_view command, const json::Value& args, const AllowList& allow, Shell& shell,
               AppCommandHandler app = handle_app_command);

// Parses a bridge message {"command": text, "args": object} and routes it.
Reply handle_message(std::string_view message, const AllowList& allow, Shell& shell,
                     AppCommandHandler app = handle_app_command);

}  // namespace obrivo
