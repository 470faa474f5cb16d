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

}  // namespace obrivo
