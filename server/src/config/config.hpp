// The server's settings and the command line. Each setting comes from, in
// falling precedence: a command-line option, an environment variable, the
// configuration file, its default.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/listen_address.hpp"

namespace obrivo::server::config {

inline constexpr std::string_view kDefaultConfigPath = "/etc/obrivo/server.conf";
inline constexpr int kDefaultHashIterations = 600000;

struct Config {
  ListenAddress listen{"127.0.0.1", 8470};
  std::string database_url;  // libpq connection string or URI; empty: libpq's own defaults
  std::string tls_cert;      // both given: HTTPS only
  std::string tls_key;
  std::optional<std::string> admin_password;  // read only when the database has no users
  std::vector<std::string> extra_origins;
  int max_connections = 512;
  int hash_iterations = kDefaultHashIterations;
  int pool_size = 4;
  bool test_hooks = false;  // the test run's clock and throttle controls
  std::string config_path = std::string(kDefaultConfigPath);

  bool tls() const { return !tls_cert.empty(); }
};

enum class Command { serve, help, version, import_document, export_document };

struct Invocation {
  Command command = Command::serve;
  std::string file;  // import/export
  Config config;
};

// A setting or argument that cannot be used; the message names it.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Looks an environment variable up; nullopt when unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;
// Reads a whole file; nullopt when it does not exist, throws when unreadable.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// args: the command line without the program name. Throws ConfigError.
Invocation parse_invocation(const std::vector<std::string>& args, const Environment& env, const FileReader& read);

// The text --help prints.
std::string usage();

Environment process_environment();
FileReader filesystem_reader();

}  // namespace obrivo::server::config
