#include "window_theme.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace obrivo {

namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Theme> parse_theme(std::string_view text) {
  if (text == "light") return Theme::Light;
  if (text == "dark") return Theme::Dark;
  return std::nullopt;
}

std::string_view theme_name(Theme theme) { return theme == Theme::Dark ? "dark" : "light"; }

bool system_prefers_dark(bool prefer_dark_setting, std::string_view theme_name, std::string_view gtk_theme_env) {
  return prefer_dark_setting || ends_with_ignoring_case(theme_name, "-dark") ||
         ends_with_ignoring_case(gtk_theme_env, ":dark");
}

Theme starting_theme(std::optional<Theme> stored, bool system_dark) {
  if (stored) return *stored;
  return system_dark ? Theme::Dark : Theme::Light;
}

std::string_view background_colour(Theme theme) { return theme == Theme::Dark ? "#09090b" : "#f8fafc"; }

std::optional<ThemeReport> parse_theme_report(std::string_view text) {
  auto space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view stored = text.substr(0, space);
  auto shown = parse_theme(text.substr(space + 1));
  if (!shown) return std::nullopt;
  if (stored == "-") return ThemeReport{std::nullopt, *shown};
  auto choice = parse_theme(stored);
  if (!choice) return std::nullopt;
  return ThemeReport{choice, *shown};
}

std::optional<Theme> read_theme_hint(const std::string& folder) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen((folder + "/" + kThemeHintFileName).c_str(), "re"),
                                                     &std::fclose);
  if (!in) return std::nullopt;
  char line[16] = {};
  if (!std::fgets(line, sizeof line, in.get())) return std::nullopt;
  std::string_view text(line);
  if (text.ends_with('\n')) text.remove_suffix(1);
  return parse_theme(text);
}

Result<> write_theme_hint(const std::string& folder, std::optional<Theme> stored) {
  const std::string path = folder + "/" + kThemeHintFileName;
  if (!stored) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
      return fail("cannot remove " + path + ": " + std::strerror(errno));
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Written aside and renamed over the old hint, so a reader never sees half a file.
  const std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "we");
  if (!out) return fail("cannot write " + partial + ": " + std::strerror(errno));
  const std::string text = std::string(theme_name(*stored)) + "\n";
  bool written = std::fputs(text.c_str(), out) >= 0;
  written = std::fclose(out) == 0 && written;
  if (!written) return fail("cannot write " + partial + ": " + std::strerror(errno));
  if (std::rename(partial.c_str(), path.c_str()) != 0)
    return fail("cannot replace " + path + ": " + std::strerror(errno));
  return {};
}

}  // namespace obrivo
