/*
 * Turns the command line, environment variables and an optional configuration file into an
 * Invocation. One table of settings serves all three sources: each row names its file key, option
 * and variable, and holds a function that parses text into Config. parse_invocation reads the
 * command line first, then applies the file, then the environment, then the stored options, so
 * each later source overwrites an earlier one. Errors are rethrown as ConfigError with their
 * source prefixed, and usage() builds the help text from the same table.
 */
#include "config/config.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config_file.hpp"

namespace obrivo::server::config {
namespace {

using Apply = void (*)(Config&, const std::string&);

// One row of kSettings. A null option means the setting has no command-line form. apply parses the
// text, stores it in Config and throws ConfigError on bad input.
struct Setting {
  const char* key;     // in the configuration file
  const char* option;  // on the command line, without "--"
  const char* env;
  const char* help;
  Apply apply;
};

int parse_int(const std::string& text, int min, int max, const char* what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "12x" and " 12" fail. Digits too large for int set
  // ec, and values outside [min, max] are refused the same way.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
    throw ConfigError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

// "scheme://host[:port]": what a browser sends as Origin.
bool is_origin(const std::string& s) {
  const auto sep = s.find("://");
  if (sep == std::string::npos || sep == 0 || sep + 3 >= s.size()) return false;
  for (std::size_t i = 0; i < sep; ++i) {
    const char c = s[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
  }
  for (std::size_t i = sep + 3; i < s.size(); ++i) {
    const char c = s[i];
    // A path, query, fragment or user part after the host is refused, so even a trailing "/"
    // fails.
    if (c == '/' || c == '?' || c == '#' || c == '@' || std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool parse_bool(const std::string& text, const char* what) {
  // Matched exactly and case-sensitively, so "True" throws.
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  if (text == "0" || text == "false" || text == "no" || text == "off") return false;
  throw ConfigError(std::string(what) + " must be 1 or 0, not \"" + text + "\"");
}

std::vector<std::string> parse_origins(const std::string& text) {
  std::vector<std::string> origins;
  std::stringstream in(text);
  std::string item;
  // Items are trimmed of spaces and tabs. Empty items, as in "a,,b" or after a trailing comma, are
  // skipped, so an all-blank value gives no origins.
  while (std::getline(in, item, ',')) {
    const auto first = item.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    if (!is_origin(item)) throw ConfigError("extra origin \"" + item + "\" is not of the form scheme://host[:port]");
    origins.push_back(item);
  }
  return origins;
}

// Each apply replaces its whole field, so a setting given in several sources keeps the last one
// applied; extra_origins is replaced, not extended.
const Setting kSettings[] = {
    {"listen", "listen", "OBRIVO_LISTEN", "address:port to listen on (default 127.0.0.1:8470)",
     [](Config& c, const std::string& v) {
       auto parsed = parse_listen_address(v);
       if (!parsed) throw ConfigError("listen address \"" + v + "\" is not of the form address:port");
       c.listen = *parsed;
     }},
    {"database_url", "database-url", "OBRIVO_DATABASE_URL", "PostgreSQL connection string or URI",
     [](Config& c, const std::string& v) { c.database_url = v; }},
    {"tls_cert", "tls-cert", "OBRIVO_TLS_CERT", "certificate chain (PEM); with the key: HTTPS only",
     [](Config& c, const std::string& v) { c.tls_cert = v; }},
    {"tls_key", "tls-key", "OBRIVO_TLS_KEY", "private key (PEM) of the certificate",
     [](Config& c, const std::string& v) { c.tls_key = v; }},
    {"admin_password", nullptr, "OBRIVO_ADMIN_PASSWORD",
     "first administrator's password, used only when the database has no users",
     [](Config& c, const std::string& v) { c.admin_password = v; }},
    {"extra_origins", "extra-origins", "OBRIVO_EXTRA_ORIGINS",
     "comma-separated origins allowed besides obrivo://localhost (default none)",
     [](Config& c, const std::string& v) { c.extra_origins = parse_origins(v); }},
    {"max_connections", "max-connections", "OBRIVO_MAX_CONNECTIONS", "open connections at most (default 512)",
     [](Config& c, const std::string& v) { c.max_connections = parse_int(v, 1, 100000, "max connections"); }},
    {"hash_iterations", "hash-iterations", "OBRIVO_HASH_ITERATIONS",
     "PBKDF2 iterations for new password hashes (default 600000)",
     [](Config& c, const std::string& v) { c.hash_iterations = parse_int(v, 1, 10000000, "hash iterations"); }},
    {"pool_size", "pool-size", "OBRIVO_POOL_SIZE", "database connections (default 4)",
     [](Config& c, const std::string& v) { c.pool_size = parse_int(v, 1, 64, "pool size"); }},
    {"test_hooks", "test-hooks", "OBRIVO_TEST_HOOKS",
     "1: offer testAdvanceClock and testResetThrottle to test runs (never in service)",
     [](Config& c, const std::string& v) { c.test_hooks = parse_bool(v, "test hooks"); }},
};

// Rows without an option, such as admin_password, never match here.
const Setting* by_option(std::string_view name) {
  for (const auto& s : kSettings) {
    if (s.option && name == s.option) return &s;
  }
  return nullptr;
}

const Setting* by_key(std::string_view key) {
  for (const auto& s : kSettings) {
    if (key == s.key) return &s;
  }
  return nullptr;
}

// Options are kept as (setting, text) and applied only after the file and environment, which gives
// them the highest precedence.
struct CommandLine {
  std::vector<std::pair<const Setting*, std::string>> options;
  std::optional<std::string> config_path;
  Invocation invocation;
};

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --help and --version return at once; arguments after them are not examined.
    if (arg == "--help" || arg == "-h") {
      cl.invocation.command = Command::help;
      return cl;
    }
    if (arg == "--version") {
      cl.invocation.command = Command::version;
      return cl;
    }
    // Anything not starting with "--" is positional, including single-dash forms other than -h.
    if (!arg.starts_with("--")) {
      positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // Both "--listen=x" and "--listen x" are accepted; after '=' the value may be empty.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const Setting* setting = by_option(name);
    // --config is the only option outside the table.
    if (!setting && name != "config") throw ConfigError("unknown option --" + name + " (see --help)");
    if (!value) {
      if (i + 1 >= args.size()) throw ConfigError("option --" + name + " needs a value");
      // The next argument is taken as the value even when it starts with "--".
      value = args[++i];
    }
    if (setting) {
      cl.options.emplace_back(setting, *value);
    } else {
      if (value->empty()) throw ConfigError("option --config needs a file name");
      cl.config_path = *value;
    }
  }
  // No positional arguments means serving. Otherwise exactly a verb and a file: "import a.json"
  // passes, while "import" alone or with two files throws.
  if (positional.empty()) return cl;
  const std::string& verb = positional[0];
  if (verb != "import" && verb != "export") throw ConfigError("unknown command \"" + verb + "\" (see --help)");
  if (positional.size() != 2) throw ConfigError("usage: obrivo-server " + verb + " FILE");
  cl.invocation.command = verb == "import" ? Command::import_document : Command::export_document;
  cl.invocation.file = positional[1];
  return cl;
}

}  // namespace

Invocation parse_invocation(const std::vector<std::string>& args, const Environment& env, const FileReader& read) {
  CommandLine cl = read_command_line(args);
  Invocation& inv = cl.invocation;
  // Help and version need no settings, so the file is not read for them.
  if (inv.command == Command::help || inv.command == Command::version) return inv;

  Config& config = inv.config;
  if (cl.config_path) config.config_path = *cl.config_path;
  std::optional<std::string> text;
  try {
    // The default path is read when --config is absent. An exception from the reader (an
    // unreadable file) becomes ConfigError.
    text = read(config.config_path);
  } catch (const std::exception& e) {
    throw ConfigError("cannot read configuration file " + config.config_path + ": " + e.what());
  }
  // A missing file is an error only when --config named it; a missing default file just leaves the
  // file settings out.
  if (!text && cl.config_path) throw ConfigError("configuration file " + config.config_path + " does not exist");
  if (text) {
    std::vector<FileEntry> entries;
    try {
      entries = parse_config_file(*text);
    } catch (const std::invalid_argument& e) {
      throw ConfigError(config.config_path + ", " + e.what());
    }
    // An unknown key stops the start rather than being ignored. Errors get the path and line as a
    // prefix.
    for (const auto& entry : entries) {
      const Setting* setting = by_key(entry.key);
      const std::string where = config.config_path + ", line " + std::to_string(entry.line) + ": ";
      if (!setting) throw ConfigError(where + "unknown setting \"" + entry.key + "\"");
      try {
        setting->apply(config, entry.value);
      } catch (const ConfigError& e) {
        throw ConfigError(where + e.what());
      }
    }
  }
  // The environment comes next, in table order, and overrides values from the file.
  for (const auto& setting : kSettings) {
    auto value = env(setting.env);
    if (!value || value->empty()) continue;  // an empty variable counts as unset
    try {
      setting.apply(config, *value);
    } catch (const ConfigError& e) {
      throw ConfigError(std::string(setting.env) + ": " + e.what());
    }
  }
  // Options are applied in the order given, so a repeated option keeps its last value.
  for (const auto& [setting, value] : cl.options) {
    try {
      setting->apply(config, value);
    } catch (const ConfigError& e) {
      throw ConfigError("--" + std::string(setting->option) + ": " + e.what());
    }
  }
  // Checked after all sources are merged, so a certificate from the file and a key from the
  // environment pair up.
  if (config.tls_cert.empty() != config.tls_key.empty()) {
    throw ConfigError("TLS needs both a certificate and a key (OBRIVO_TLS_CERT and OBRIVO_TLS_KEY)");
  }
  return inv;
}

std::string usage() {
  std::string text =
      "usage: obrivo-server [options]            serve the API over HTTP\n"
      "       obrivo-server [options] import FILE  load a desktop's stored document into an empty database\n"
      "       obrivo-server [options] export FILE  write the database as a desktop document\n"
      "\n"
      "Each setting is taken from its option, else its environment variable, else the\n"
      "configuration file (key = value), else its default.\n\n"
      "  --config FILE                        configuration file (default /etc/obrivo/server.conf)\n";
  for (const auto& s : kSettings) {
    std::string left = s.option ? "  --" + std::string(s.option) + " VALUE" : std::string("  (no option)");
    // Pads the left column to 39 characters with at least one space: "  --pool-size VALUE" (19
    // characters) gets 20 spaces.
    left.resize(std::max<std::size_t>(left.size() + 1, 39), ' ');
    text += left + s.help + "\n";
    // The second line of each entry starts at the same column as the help text.
    text += std::string(39, ' ') + "env " + s.env + ", file key " + s.key + "\n";
  }
  text += "  --help                               this text\n  --version                            the version\n";
  return text;
}

Environment process_environment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // The pointer from getenv is copied into a string at once.
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
}

FileReader filesystem_reader() {
  return [](const std::string& path) -> std::optional<std::string> {
    std::error_code ec;
    // Only a path known not to exist gives nullopt. If existence cannot be determined, opening is
    // tried, and a failure throws, which parse_invocation turns into ConfigError.
    if (!std::filesystem::exists(path, ec) && !ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  };
}

}  // namespace obrivo::server::config
