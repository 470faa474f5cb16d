/*
 * Supplies the start address and the texts printed for --version and --help, all built from the
 * identity constants.
 */
#include "identity.hpp"

namespace obrivo {

// A build that defines OBRIVO_DEV_URL loads that address instead of the built-in page.
std::string start_url() {
#ifdef OBRIVO_DEV_URL
  return OBRIVO_DEV_URL;
#else
  return std::string(kStartUrl);
#endif
}

std::string version_text() { return std::string(kProductName) + " " + std::string(kVersion) + "\n"; }

// program is printed as given, so the usage line repeats however the binary was invoked.
std::string help_text(std::string_view program) {
  std::string text;
  text += std::string(kProductName) + " " + std::string(kVersion) + ": desktop project planner\n\n";
  text += "Usage: " + std::string(program) + " [option]\n\n";
  text += "Options:\n";
  text += "  --help         show this help and exit\n";
  text += "  --version      show the version and exit\n";
  text += "  --automation   allow WebKitWebDriver to drive the window (for tests)\n\n";
  text += "Environment:\n";
  text += "  OBRIVO_ADMIN_PASSWORD   initial administrator password handed to the page\n";
  text += "  G_MESSAGES_DEBUG=all    show debug messages\n";
  return text;
}

}  // namespace obrivo
