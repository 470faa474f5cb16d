/*
 * Decides the window's starting theme and keeps it in step with the page. The constructor reads
 * the stored hint, or falls back to the system preference. on_report then parses each "<stored>
 * <shown>" report, rewrites or removes the hint file only when the stored choice differs, and
 * returns the theme to paint only when the shown theme differs. The hint file is replaced through
 * a rename, so a reader sees either the old file or the new one.
 */
#include "window_theme.hpp"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "paths.hpp"

namespace obrivo {

namespace {

// Only text is lowercased, so end must be passed in lowercase. For example, "Adwaita-Dark" matches
// "-dark".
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

// Any one of the three signals is enough for dark. With no setting and empty names, the result is
// false.
bool system_prefers_dark(bool prefer_dark_setting, std::string_view theme_name, std::string_view gtk_theme_env) {
  return prefer_dark_setting || ends_with_ignoring_case(theme_name, "-dark") ||
         ends_with_ignoring_case(gtk_theme_env, ":dark");
}

Theme starting_theme(std::optional<Theme> stored, bool system_dark) {
  if (stored) return *stored;
  return system_dark ? Theme::Dark : Theme::Light;
}

std::string_view background_colour(Theme theme) { return theme == Theme::Dark ? "#09090b" : "#f8fafc"; }

// Splits at the first space. "- dark" gives no stored choice and Dark shown; "light dark" gives
// Light and Dark. Text without a space, or with an unknown word on either side, gives nullopt.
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

std::optional<Theme> read_theme_hint(const std::filesystem::path& folder) {
  std::ifstream in(folder / kThemeHintFileName);
  std::string line;
  // Only the first line is read, and a line longer than 16 characters counts as unreadable, so a
  // large or foreign file never becomes a theme.
  if (!in || !std::getline(in, line) || line.size() > 16) return std::nullopt;
  return parse_theme(line);
}

Result<> write_theme_hint(const std::filesystem::path& folder, std::optional<Theme> stored) {
  const std::filesystem::path path = folder / kThemeHintFileName;
  std::error_code ec;
  // Clearing the choice removes the file. If the file is already missing, remove reports no error,
  // so this step succeeds.
  if (!stored) {
    std::filesystem::remove(path, ec);
    if (ec) return fail("cannot remove " + utf8_of(path) + ": " + ec.message());
    return {};
  }
  std::filesystem::create_directories(folder, ec);
  // Written aside and renamed over the old hint, so a reader never sees half
  // a file (std::filesystem::rename replaces an existing file on Windows too).
  std::filesystem::path partial = path;
  // The temporary file sits next to the hint, so the rename stays within one folder.
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << theme_name(*stored) << '\n';
    // The stream is closed before it is checked, so a failure while flushing to disk also counts
    // as a failed write.
    out.close();
    if (!out) return fail("cannot write " + utf8_of(partial));
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) return fail("cannot replace " + utf8_of(path) + ": " + ec.message());
  return {};
}

// folder_ is declared before stored_, so the folder is set before read_theme_hint reads it in the
// initialiser list.
WindowTheme::WindowTheme(std::filesystem::path data_folder, bool system_dark)
    : folder_(std::move(data_folder)),
      stored_(read_theme_hint(folder_)),
      painted_(starting_theme(stored_, system_dark)) {}

WindowTheme::Change WindowTheme::on_report(std::string_view text) {
  Change change;
  const std::optional<ThemeReport> report = parse_theme_report(text);
  if (!report) return change;
  // stored_ changes even when the write fails. The next identical report then matches and does not
  // retry the write.
  if (report->stored != stored_) {
    if (Result<> written = write_theme_hint(folder_, report->stored); !written) change.hint_error = written.error();
    stored_ = report->stored;
  }
  // The theme to paint is set only on a real change, so repeated reports of the same theme do not
  // repaint the window.
  if (report->shown != painted_) {
    painted_ = report->shown;
    change.paint = painted_;
  }
  return change;
}

}  // namespace obrivo
