// The colour theme the window opens in, known before the page runs, so that a
// user of the dark theme never sees a light frame while the window opens (and
// the other way round).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace obrivo {

enum class Theme { Light, Dark };

// The page's key for the user's choice in local storage.
inline constexpr std::string_view kThemeKey = "quadrilo:theme";

// The file in the data folder where the host keeps the page's stored choice
// between runs: the page's local storage cannot be read before the page runs.
inline constexpr const char* kThemeHintFileName = "window-theme";

// The page's own reading of a stored choice: exactly "light" or "dark".
std::optional<Theme> parse_theme(std::string_view text);
std::string_view theme_name(Theme theme);

// Whether the web view will tell the page that the system prefers a dark
// colour scheme: the toolkit's "prefer dark" setting, a theme whose name ends
// in "-dark", or GTK_THEME naming a ":dark" variant.
bool system_prefers_dark(bool prefer_dark_setting, std::string_view theme_name, std::string_view gtk_theme_env);

// The page starts with the stored choice, or else the system's preference.
Theme starting_theme(std::optional<Theme> stored, bool system_dark);

// The page's background in each theme (its surface 50 and surface 950), as
// "#rrggbb": what the window shows until the page has painted.
std::string_view background_colour(Theme theme);

// What the page reports on each change of its theme: the stored choice ("-"
// for none) and the theme shown, as "<stored> <shown>".
struct ThemeReport {
  std::optional<Theme> stored;
  Theme shown;
};
std::optional<ThemeReport> parse_theme_report(std::string_view text);

// The stored choice as last reported; empty when never reported or unreadable.
std::optional<Theme> read_theme_hint(const std::filesystem::path& folder);
// Replaces the hint (removes it when there is no stored choice).
Result<> write_theme_hint(const std::filesystem::path& folder, std::optional<Theme> stored);

// The window's theme from its start to its close: the hint in the data folder
// and the theme the window is painted in. The backends paint what this
// decides, and nothing else.
class WindowTheme {
 public:
  // The window opens in the choice the page reported last time (the hint), or
  // else in the system's preference.
  WindowTheme(std::filesystem::path data_folder, bool system_dark);

  std::optional<Theme> stored() const { return stored_; }
  Theme painted() const { return painted_; }

  // What a report from the page changes.
  struct Change {
    std::optional<Theme> paint;  // the theme to paint the window in now, if another
    std::string hint_error;      // why the hint could not be kept, if it could not
  };
  // Takes a report from the theme watch script ("<stored> <shown>"); a
  // malformed one changes nothing. The hint is written only when the stored
  // choice changes; one that cannot be written is not tried again until the
  // choice changes again.
  Change on_report(std::string_view text);

 private:
  std::filesystem::path folder_;
  std::optional<Theme> stored_;
  Theme painted_;
};

}  // namespace obrivo
