/*
 * Tests the command layer through a fake shell that records every address it opens and every item
 * it reveals. Messages go in either as raw JSON through handle_message or as parsed arguments
 * through dispatch. Each test checks the exact ok flag and payload text for greet, the allow list
 * for window main, malformed input, size and nesting limits, the opener's address and path checks,
 * and reply serialisation.
 */
#include "commands.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "identity.hpp"

namespace obrivo {
namespace {

// Returns a fixed title and size, so replies can be compared exactly. The fail flag makes open_url
// fail after it has recorded the address.
class FakeShell final : public Shell {
 public:
  std::string window_title() override { return "Obrivo"; }
  std::pair<int, int> inner_size() override { return {1280, 800}; }
  Result<> open_url(const std::string& url) override {
    opened.push_back(url);
    if (fail) return obrivo::fail("no handler");
    return {};
  }
  Result<> reveal_item(const std::string& path) override {
    revealed.push_back(path);
    return {};
  }
  std::vector<std::string> opened, revealed;
  bool fail = false;
};

Reply send(const std::string& message, FakeShell& shell) {
  // The allow list is built once and shared by every parameterised case.
  static const AllowList allow = main_window_allow_list();
  return handle_message(message, allow, shell);
}

struct Case {
  const char* message;
  bool ok;
  // When ok is true, payload holds the reply's exact JSON value. When ok is false, it holds the
  // error text.
  std::string payload;  // the exact JSON result, or the error message
};

class Messages : public ::testing::TestWithParam<Case> {};

TEST_P(Messages, GetExactlyTheExpectedOkFlagAndPayload) {
  FakeShell shell;
  Reply r = send(GetParam().message, shell);
  EXPECT_EQ(r.ok, GetParam().ok) << r.payload;
  EXPECT_EQ(r.payload, GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Greet, Messages,
    ::testing::Values(
        Case{R"({"command":"greet","args":{"name":"Ana"}})", true, R"("Olá, Ana! Boas-vindas ao Obrivo.")"},
        Case{R"({"command":"greet","args":{"name":""}})", true, R"("Olá, ! Boas-vindas ao Obrivo.")"},
        Case{R"({"command":"greet","args":{"name":"a\"b<c"}})", true, R"("Olá, a\"b\u003cc! Boas-vindas ao Obrivo.")"},
        Case{R"({"command":"greet","args":{"name":42}})", false,
             "invalid argument `name` for command `greet`: expected a text, got a number"},
        Case{R"({"command":"greet","args":{"name":null}})", false,
             "invalid argument `name` for command `greet`: expected a text, got null"},
        Case{R"({"command":"greet","args":{}})", false,
             "invalid argument `name` for command `greet`: missing required argument"},
        Case{R"({"command":"greet"})", false, "invalid argument `name` for command `greet`: missing required argument"},
        Case{R"({"command":"greet","args":"Ana"})", false,
             "invalid arguments for command `greet`: expected an object, got a text"},
        Case{R"({"command":"Greet","args":{"name":"Ana"}})", false, "command Greet not found"},
        Case{R"({"command":"greet ","args":{"name":"Ana"}})", false, "command greet  not found"}));

INSTANTIATE_TEST_SUITE_P(
    AllowList, Messages,
    ::testing::Values(Case{R"({"command":"app:name"})", true, R"("Obrivo")"},
                      Case{R"({"command":"app:version"})", true, "\"" + std::string(kVersion) + "\""},
                      Case{R"({"command":"window:title"})", true, R"("Obrivo")"},
                      Case{R"({"command":"window:inner_size"})", true, R"({"width":1280,"height":800})"},
                      Case{R"({"command":"window:set_title","args":{"title":"x"}})", false,
                           "command window:set_title not allowed on window main"},
                      Case{R"({"command":"window:set_size"})", false,
                           "command window:set_size not allowed on window main"},
                      Case{R"({"command":"window:close"})", false, "command window:close not allowed on window main"},
                      Case{R"({"command":"window:create"})", false, "command window:create not allowed on window main"},
                      Case{R"({"command":"fs:read_file"})", false, "command fs:read_file not found"},
                      Case{R"({"command":""})", false, "command  not found"}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, Messages,
    ::testing::Values(Case{"", false, "malformed message: expected a JSON object"},
                      Case{"greet", false, "malformed message: expected a JSON object"},
                      Case{"[\"greet\"]", false, "malformed message: expected a JSON object"},
                      Case{"\"greet\"", false, "malformed message: expected a JSON object"},
                      Case{R"({"command":"greet","args":{"name":"Ana"})", false,
                           "malformed message: expected a JSON object"},
                      Case{R"({"command":7})", false, "malformed message: the command name must be a text"},
                      Case{R"({"args":{}})", false, "malformed message: the command name must be a text"},
                      Case{"{\"command\":\"greet\",\"args\":{\"name\":\"a\x01\"}}", false,
                           "malformed message: expected a JSON object"}));

TEST(Messages, HugeMessagesAreRefusedUnparsed) {
  FakeShell shell;
  // A name of kMaxMessageBytes characters plus its JSON wrapper goes past the limit, so the whole
  // message is refused by size.
  std::string name(kMaxMessageBytes, 'x');
  Reply r = send(R"({"command":"greet","args":{"name":")" + name + "\"}}", shell);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.payload, "malformed message: larger than 1 MiB");
}

TEST(Messages, DeepNestingIsAnErrorNotACrash) {
  FakeShell shell;
  // 100000 unclosed brackets must yield an error reply; the test passes as long as handle_message
  // returns one without crashing.
  std::string deep = R"({"command":"greet","args":{"name":"x","n":)" + std::string(100000, '[') + "}}";
  EXPECT_FALSE(send(deep, shell).ok);
}

TEST(AppCommandHandler, KnowsOnlyGreet) {
  auto args = json::Value::object({{"name", json::Value::string("x")}});
  EXPECT_TRUE(handle_app_command("greet", args));
  // The app handler matches only the exact name "greet". Shell operation names, other casing, a
  // trailing newline and the empty name all fall through.
  for (const char* name : {"app:name", "window:set_title", "GREET", "greet\n", ""})
    EXPECT_FALSE(handle_app_command(name, args)) << name;
}

struct OpenCase {
  const char* url;
  bool opened;
};
class OpenUrl : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenUrl, HandsOnlyAllowedAddressesToTheSystem) {
  FakeShell shell;
  json::Value args = json::Value::object({{"url", json::Value::string(GetParam().url)}});
  Reply r = dispatch("opener:open_url", args, main_window_allow_list(), shell);
  EXPECT_EQ(r.ok, GetParam().opened) << r.payload;
  // On a refusal the fake shell must record nothing, so a bad address is never handed to the
  // system.
  EXPECT_EQ(shell.opened.size(), GetParam().opened ? 1u : 0u);
  if (!GetParam().opened) {
    EXPECT_EQ(r.payload.rfind("invalid argument `url` for command `opener:open_url`: not an allowed address", 0), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Urls, OpenUrl,
                         ::testing::Values(OpenCase{"https://example.org/a?b=1", true},
                                           OpenCase{"http://example.org", true}, OpenCase{"mailto:a@b.c", true},
                                           OpenCase{"tel:+5511999999999", true}, OpenCase{"file:///etc/passwd", false},
                                           OpenCase{"javascript:alert(1)", false},
                                           OpenCase{"obrivo://localhost/index.html", false},
                                           OpenCase{"HTTPS://example.org", false}, OpenCase{" https://x", false},
                                           OpenCase{"https:/x", false}, OpenCase{"", false}));

TEST(OpenUrl, ReportsTheSystemsFailureAndMissingArguments) {
  FakeShell shell;
  shell.fail = true;
  auto allow = main_window_allow_list();
  Reply failed =
      dispatch("opener:open_url", json::Value::object({{"url", json::Value::string("https://x.org")}}), allow, shell);
  EXPECT_FALSE(failed.ok);
  // A failure in the shell comes back as "failed to open" plus the address and the shell's own
  // message.
  EXPECT_EQ(failed.payload, "failed to open https://x.org: no handler");
  Reply missing = dispatch("opener:open_url", json::Value::object({}), allow, shell);
  EXPECT_EQ(missing.payload, "invalid argument `url` for command `opener:open_url`: missing required argument");
}

#ifndef _WIN32
TEST(RevealItem, AcceptsOnlyExistingItemsInsideTheUsersFolders) {
  namespace fs = std::filesystem;
  // HOME is pointed at a temporary folder for the test and restored afterwards, so only items
  // under it count as the user's folders.
  const fs::path home = fs::temp_directory_path() / "obrivo-commands-home";
  fs::remove_all(home);
  fs::create_directories(home);
  std::ofstream(home / "relatório.pdf") << "x";
  const char* saved = std::getenv("HOME");
  const std::string saved_home = saved ? saved : "";
  setenv("HOME", home.c_str(), 1);
  FakeShell shell;
  auto allow = main_window_allow_list();
  auto reveal = [&](const std::string& p) {
    return dispatch("opener:reveal_item", json::Value::object({{"path", json::Value::string(p)}}), allow, shell);
  };
  const std::string inside = (home / "relatório.pdf").string();
  EXPECT_TRUE(reveal(inside).ok);
  // A relative name, the empty path, the root, a system folder and a missing file inside HOME are
  // all refused, each with the reveal_item argument error.
  for (const std::string& refused : {std::string("relatorio.pdf"), std::string(""), std::string("/"),
                                     std::string("/etc"), (home / "falta.pdf").string()}) {
    Reply r = reveal(refused);
    EXPECT_FALSE(r.ok) << refused;
    EXPECT_EQ(r.payload.rfind("invalid argument `path` for command `opener:reveal_item`", 0), 0u) << r.payload;
  }
  // Only the one accepted path reaches the shell, so refused paths never get as far as the shell.
  EXPECT_EQ(shell.revealed, std::vector<std::string>{inside});
  if (saved) setenv("HOME", saved_home.c_str(), 1);
  else unsetenv("HOME");
  fs::remove_all(home);
}

#endif

TEST(AllowList, GrantsExactlyTheCoreAndOpenerDefaults) {
  AllowList allow = main_window_allow_list();
  EXPECT_EQ(allow.window(), "main");
  std::set<std::string, std::less<>> expected = {"app:name",          "app:version",     "window:title",
                                                 "window:inner_size", "opener:open_url", "opener:reveal_item"};
  EXPECT_EQ(allow.granted(), expected);
  // Every known shell operation is either granted or refused. A name outside that set, such as
  // greet, is Unknown.
  for (const auto& op : known_shell_operations())
    EXPECT_EQ(allow.access(op), expected.count(op) ? Access::Granted : Access::Refused) << op;
  EXPECT_EQ(allow.access("greet"), Access::Unknown);
}

TEST(Reply, SerialisesForTheBridgeScript) {
  EXPECT_EQ(Reply::value(json::Value::string("x")).to_json(), R"({"ok":true,"value":"x"})");
  // Error text is escaped as a JSON string, so embedded quotes come out as \".
  EXPECT_EQ(Reply::error("bad \"name\"").to_json(), R"({"ok":false,"error":"bad \"name\""})");
}

}  // namespace
}  // namespace obrivo
