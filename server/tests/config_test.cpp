// Settings: precedence of option over environment over file, and refusals.
#include "config/config.hpp"

#include <gtest/gtest.h>

#include <map>

namespace obrivo::server::config {
namespace {

// Feeds parse_invocation an environment and a file system read from two maps; a name or path
// missing from its map reads as unset or as a missing file.
struct Sources {
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> files;

  Invocation parse(const std::vector<std::string>& args) const {
    return parse_invocation(
        args,
        [this](const char* name) -> std::optional<std::string> {
          const auto it = env.find(name);
          return it == env.end() ? std::nullopt : std::optional(it->second);
        },
        [this](const std::string& path) -> std::optional<std::string> {
          const auto it = files.find(path);
          return it == files.end() ? std::nullopt : std::optional(it->second);
        });
  }
};

TEST(Config, DefaultsWithoutAnySource) {
  const Config c = Sources{}.parse({}).config;
  EXPECT_EQ(c.listen, (ListenAddress{"127.0.0.1", 8470}));
  EXPECT_EQ(c.hash_iterations, 600000);
  EXPECT_FALSE(c.admin_password);
  EXPECT_TRUE(c.extra_origins.empty());
  EXPECT_FALSE(c.tls());
  EXPECT_FALSE(c.test_hooks);
}

TEST(Config, OptionBeatsEnvironmentBeatsFile) {
  Sources s;
  // The file at kDefaultConfigPath is read without any --config option. The indented line with no
  // spaces around "=" must still set max_connections.
  s.files[std::string(kDefaultConfigPath)] =
      "# team server\n"
      "listen = 0.0.0.0:9000\n"
      "database_url = host=/file\n"
      "hash_iterations = 1000\n"
      "  max_connections=7  \n"
      "admin_password = from file\n";
  // listen and the database URL, and the admin password, are set in both file and environment, and
  // listen again on the command line, so each expectation shows which source wins.
  s.env = {
      {"OBRIVO_LISTEN", "127.0.0.1:9100"}, {"OBRIVO_DATABASE_URL", "host=/env"}, {"OBRIVO_ADMIN_PASSWORD", "from env"}};
  // Both option forms are covered: "--listen value" and "--name=value".
  const Config c = s.parse({"--listen", "[::1]:9200", "--hash-iterations=2000"}).config;
  EXPECT_EQ(c.listen, (ListenAddress{"::1", 9200}));  // option
  EXPECT_EQ(c.hash_iterations, 2000);                 // option
  EXPECT_EQ(c.database_url, "host=/env");             // environment
  EXPECT_EQ(c.admin_password, "from env");            // environment
  EXPECT_EQ(c.max_connections, 7);                    // file
}

TEST(Config, AnotherFileWithConfigAndEmptyVariablesCountAsUnset) {
  Sources s;
  s.files["/tmp/team.conf"] = "extra_origins = http://127.0.0.1:5173, https://example.test\n";
  // The empty variable must not override the file's extra_origins.
  s.env = {{"OBRIVO_EXTRA_ORIGINS", ""}};
  const Config c = s.parse({"--config", "/tmp/team.conf"}).config;
  EXPECT_EQ(c.extra_origins, (std::vector<std::string>{"http://127.0.0.1:5173", "https://example.test"}));
  EXPECT_EQ(c.config_path, "/tmp/team.conf");
}

TEST(Config, CommandsAndTheirFile) {
  Sources s;
  EXPECT_EQ(s.parse({"--version"}).command, Command::version);
  // --help still wins after a bad --listen value that would otherwise be refused.
  EXPECT_EQ(s.parse({"--listen", "bad", "--help"}).command, Command::help);
  const Invocation imp = s.parse({"import", "/tmp/doc.json", "--database-url", "x"});
  EXPECT_EQ(imp.command, Command::import_document);
  EXPECT_EQ(imp.file, "/tmp/doc.json");
  EXPECT_EQ(imp.config.database_url, "x");
  EXPECT_EQ(s.parse({"export", "out.json"}).command, Command::export_document);
}

TEST(Config, BadValuesAreRefusedNamingTheSetting) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string file;
    std::string mentions;
  };
  // Each case gives arguments, environment, default file text and a fragment the ConfigError
  // message must contain; every case must be refused.
  const std::vector<Case> cases = {
      {{"--listen", "8470"}, {}, "", "--listen"},
      {{"--listen", "127.0.0.1:70000"}, {}, "", "address:port"},
      {{"--listen", "::1:8470"}, {}, "", "address:port"},
      {{"--listen", "example.com:80"}, {}, "", "address:port"},
      {{}, {{"OBRIVO_LISTEN", "127.0.0.1:"}}, "", "OBRIVO_LISTEN"},
      {{}, {{"OBRIVO_HASH_ITERATIONS", "0"}}, "", "OBRIVO_HASH_ITERATIONS"},
      {{"--max-connections", "12x"}, {}, "", "--max-connections"},
      {{"--pool-size", "-1"}, {}, "", "pool size"},
      {{}, {{"OBRIVO_EXTRA_ORIGINS", "http://a.test/path"}}, "", "http://a.test/path"},
      {{}, {{"OBRIVO_EXTRA_ORIGINS", "a.test"}}, "", "scheme://host"},
      {{}, {{"OBRIVO_TLS_CERT", "/etc/cert.pem"}}, "", "OBRIVO_TLS_KEY"},
      {{}, {}, "listen 127.0.0.1:1\n", "line 1"},
      {{}, {}, "\nlisten_on = 127.0.0.1:1\n", "line 2: unknown setting"},
      {{}, {}, "hash_iterations = many\n", "line 1: hash iterations"},
      {{"--nope"}, {}, "", "--nope"},
      {{"--listen"}, {}, "", "needs a value"},
      {{"--admin-password", "x"}, {}, "", "--admin-password"},  // never on a command line
      {{"--config", "/missing.conf"}, {}, "", "/missing.conf"},
      {{"serve"}, {}, "", "serve"},
      {{"import"}, {}, "", "import FILE"},
      {{}, {{"OBRIVO_TEST_HOOKS", "maybe"}}, "", "OBRIVO_TEST_HOOKS"},
  };
  for (const auto& c : cases) {
    Sources s;
    s.env = c.env;
    // An empty file text means no default file exists at all.
    if (!c.file.empty()) s.files[std::string(kDefaultConfigPath)] = c.file;
    try {
      s.parse(c.args);
      // Reached only when parse accepted a case that should fail.
      ADD_FAILURE() << "accepted: " << c.mentions;
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// Checks by substring search, so each variable only has to appear somewhere in the usage text.
TEST(Config, UsageNamesEveryEnvironmentVariable) {
  const std::string text = usage();
  for (const char* name :
       {"OBRIVO_LISTEN", "OBRIVO_DATABASE_URL", "OBRIVO_TLS_CERT", "OBRIVO_TLS_KEY", "OBRIVO_ADMIN_PASSWORD",
        "OBRIVO_EXTRA_ORIGINS", "OBRIVO_MAX_CONNECTIONS", "OBRIVO_HASH_ITERATIONS"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace obrivo::server::config
