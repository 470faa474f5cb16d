/*
 * Turns a bridge message into a JSON reply. handle_message checks size and shape, dispatch lets
 * the application handler answer first and then consults the allow-list, and run_shell_operation
 * carries out granted operations through the Shell interface. Every failure becomes an error Reply
 * rather than an exception. Reply::to_json wraps the payload as {"ok":true,"value":...} or
 * {"ok":false,"error":"..."}.
 */
#include "commands.hpp"

#include "identity.hpp"
#include "opener_rules.hpp"

namespace obrivo {

namespace {

using json::Value;

std::string quoted(std::string_view s) { return "`" + std::string(s) + "`"; }

// Yields, for example: invalid argument `url` for command `opener:open_url`: missing required
// argument.
Reply argument_error(std::string_view command, std::string_view arg, std::string_view problem) {
  return Reply::error("invalid argument " + quoted(arg) + " for command " + quoted(command) + ": " +
                      std::string(problem));
}

// A required text argument, or the error naming the command and argument.
Result<std::string> text_arg(std::string_view command, const Value& args, std::string_view name) {
  const Value* v = args.find(name);
  // Only the message text of the error Reply travels in the failed Result; the caller wraps it
  // back into a Reply.
  if (!v) return fail(argument_error(command, name, "missing required argument").payload);
  if (v->kind() != Value::Kind::String)
    return fail(
        argument_error(command, name, "expected a text, got " + std::string(json::kind_name(v->kind()))).payload);
  return v->as_string();
}

Reply run_shell_operation(std::string_view op, const Value& args, Shell& shell) {
  if (op == "app:name") return Reply::value(Value::string(std::string(kProductName)));
  if (op == "app:version") return Reply::value(Value::string(std::string(kVersion)));
  if (op == "window:title") return Reply::value(Value::string(shell.window_title()));
  if (op == "window:inner_size") {
    auto [w, h] = shell.inner_size();
    return Reply::value(Value::object({{"width", Value::number(w)}, {"height", Value::number(h)}}));
  }
  if (op == "opener:open_url") {
    auto url = text_arg(op, args, "url");
    if (!url) return Reply::error(url.error());
    // The address is checked before the shell sees it, so a refused address never reaches an open
    // attempt.
    if (!url_allowed(*url)) return argument_error(op, "url", "not an allowed address: " + *url);
    if (auto opened = shell.open_url(*url); !opened)
      return Reply::error("failed to open " + *url + ": " + opened.error());
    return Reply::value(Value());
  }
  if (op == "opener:reveal_item") {
    auto path = text_arg(op, args, "path");
    if (!path) return Reply::error(path.error());
    // The syntax check runs first, so the home-folder check only sees absolute paths.
    if (!reveal_path_allowed(*path)) return argument_error(op, "path", "expected an absolute path");
    if (!reveal_target_allowed(*path, user_home()))
      return argument_error(op, "path", "not an existing file or folder inside the user's own folders");
    if (auto shown = shell.reveal_item(*path); !shown)
      return Reply::error("failed to reveal " + *path + ": " + shown.error());
    return Reply::value(Value());
  }
  // Known operations that are never granted have no implementation here.
  return Reply::error("command " + std::string(op) + " is not implemented");
}

}  // namespace

std::string Reply::to_json() const {
  // When ok the payload is already JSON and is spliced in raw; an error message is quoted into a
  // JSON string.
  if (ok) return R"({"ok":true,"value":)" + payload + "}";
  return R"({"ok":false,"error":)" + json::quote(payload) + "}";
}

std::optional<Reply> handle_app_command(std::string_view command, const Value& args) {
  // Any other name returns nullopt, so dispatch falls through to the allow-list.
  if (command != "greet") return std::nullopt;
  auto name = text_arg(command, args, "name");
  if (!name) return Reply::error(name.error());
  return Reply::value(Value::string("Olá, " + *name + "! Boas-vindas ao Obrivo."));
}

Reply dispatch(std::string_view command, const Value& args, const AllowList& allow, Shell& shell,
               AppCommandHandler app) {
  if (args.kind() != Value::Kind::Object)
    return Reply::error("invalid arguments for command " + quoted(command) + ": expected an object, got " +
                        std::string(json::kind_name(args.kind())));
  // The application handler is asked before the allow-list, so a name it answers is never checked
  // or refused; a null handler skips this step.
  if (app)
    if (auto reply = app(command, args)) return *reply;
  switch (allow.access(command)) {
    case Access::Granted: return run_shell_operation(command, args, shell);
    case Access::Refused:
      return Reply::error("command " + std::string(command) + " not allowed on window " + allow.window());
    // Unknown falls out of the switch to the "not found" error, kept apart from a refusal.
    case Access::Unknown: break;
  }
  return Reply::error("command " + std::string(command) + " not found");
}

Reply handle_message(std::string_view message, const AllowList& allow, Shell& shell, AppCommandHandler app) {
  // Checked before parsing: a message of 1,048,577 bytes is refused without being read.
  if (message.size() > kMaxMessageBytes) return Reply::error("malformed message: larger than 1 MiB");
  auto parsed = json::parse(message);
  if (!parsed || parsed->kind() != Value::Kind::Object)
    return Reply::error("malformed message: expected a JSON object");
  const Value* command = parsed->find("command");
  if (!command || command->kind() != Value::Kind::String)
    return Reply::error("malformed message: the command name must be a text");
  const Value* args = parsed->find("args");
  // A message without args gets an empty object, so it passes dispatch's object check; args that
  // are present but not an object are still refused there.
  static const Value kNoArgs = Value::object({});
  return dispatch(command->as_string(), args ? *args : kNoArgs, allow, shell, app);
}

}  // namespace obrivo
