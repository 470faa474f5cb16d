/*
 * Checks how the desktop window chooses between the light and dark theme and keeps the user's
 * choice. The system's preference comes from a prefer-dark flag, the theme's name and a GTK theme
 * variable, and a stored choice overrides it at start. The page reports "stored shown" pairs, with
 * "-" for no stored choice. WindowTheme answers each valid report with a repaint only when the
 * shown theme changes. It also writes, replaces or removes a hint file so the next start opens in
 * the same theme, inside a folder whose name has non-ASCII letters.
 */
#include "window_theme.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paths.hpp"
#include "temp_folder.hpp"

namespace obrivo {
namespace {

// Traced: a name ending in "-dark" in any letter case is dark, but "Darkish" and plain "dark" are
// not. The variable counts only through a ":dark" variant, so "Adwaita-dark" there stays light.
TEST(WindowTheme, SystemPreferenceAsTheWebViewReadsIt) {
  struct Case {
    bool prefer_dark;
    const char* theme_name;
    const char* gtk_theme_env;
    bool dark;
  };
  for (auto [prefer_dark, name, env, dark] : {
           Case{false, "Adwaita", "", false},
           Case{true, "Adwaita", "", true},
           Case{false, "Adwaita-dark", "", true},
           Case{false, "Arc-Dark", "", true},
           Case{false, "Adwaita", "Adwaita:dark", true},
           Case{false, "Adwaita", "Adwaita:light", false},
           Case{false, "Darkish", "", false},
           Case{false, "dark", "", false},
           Case{false, "Adwaita", "Adwaita-dark", false},
       })
    EXPECT_EQ(system_prefers_dark(prefer_dark, name, env), dark) << name << " / " << env;
}

TEST(WindowTheme, StoredChoiceWinsOverTheSystem) {
  EXPECT_EQ(starting_theme(Theme::Light, true), Theme::Light);
  EXPECT_EQ(starting_theme(Theme::Dark, false), Theme::Dark);
  EXPECT_EQ(starting_theme(std::nullopt, true), Theme::Dark);
  EXPECT_EQ(starting_theme(std::nullopt, false), Theme::Light);
}

// A report is two lowercase words joined by one space: the stored choice or "-", then the shown
// theme. The two may differ, as in "dark light". A capital, a missing word, a doubled space or "-"
// as the shown theme makes it invalid.
TEST(WindowTheme, ReportsFromThePage) {
  struct Case {
    const char* text;
    bool valid;
    std::optional<Theme> stored;
    Theme shown;
  };
  for (auto [text, valid, stored, shown] : {
           Case{"dark dark", true, Theme::Dark, Theme::Dark},
           Case{"light light", true, Theme::Light, Theme::Light},
           Case{"- dark", true, std::nullopt, Theme::Dark},
           Case{"dark light", true, Theme::Dark, Theme::Light},
           Case{"Dark dark", false, {}, {}},
           Case{"dark", false, {}, {}},
           Case{"dark  dark", false, {}, {}},
           Case{"- -", false, {}, {}},
           Case{"", false, {}, {}},
       }) {
    auto report = parse_theme_report(text);
    ASSERT_EQ(report.has_value(), valid) << text;
    // A rejected report has no fields to check.
    if (!report) continue;
    EXPECT_EQ(report->stored, stored) << text;
    EXPECT_EQ(report->shown, shown) << text;
  }
}

class ThemeHintTest : public ::testing::Test {
 protected:
  // Creates the folder and writes the text exactly, with no newline added.
  void put(const std::string& text) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / kThemeHintFileName) << text;
  }
  testing::TempFolder temp_;
  // Two levels that do not exist yet; declared after temp_ because it is built from it.
  std::filesystem::path folder_ = temp_ / "Configurações/data";
};

TEST_F(ThemeHintTest, KeepsTheChoiceBetweenRuns) {
  EXPECT_EQ(read_theme_hint(folder_), std::nullopt);  // first start: the folder does not exist yet
  ASSERT_TRUE(write_theme_hint(folder_, Theme::Dark));
  // Writing made the missing folders too, and the name keeps its letters.
  EXPECT_EQ(temp_.names(temp_.root()), std::vector<std::string>{"Configurações"});
  EXPECT_EQ(read_theme_hint(folder_), Theme::Dark);
  ASSERT_TRUE(write_theme_hint(folder_, Theme::Light));  // replaces the hint
  EXPECT_EQ(read_theme_hint(folder_), Theme::Light);
  // Replacing the hint leaves just the one file in the folder.
  EXPECT_EQ(temp_.names(folder_), std::vector<std::string>{kThemeHintFileName});
  ASSERT_TRUE(write_theme_hint(folder_, std::nullopt));
  EXPECT_EQ(read_theme_hint(folder_), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kThemeHintFileName));
  EXPECT_TRUE(write_theme_hint(folder_, std::nullopt));  // nothing to remove is no failure
}

// Only the lowercase word itself, as in put("light") below, is a choice. A capital, a report's two
// words, suffixed text or bytes that are not text all read as none.
TEST_F(ThemeHintTest, AnythingElseInTheFileCountsAsNoChoice) {
  for (const char* text : {"", "Dark\n", "dark dark\n", "\xff\xfe", "light-ish"}) {
    put(text);
    EXPECT_EQ(read_theme_hint(folder_), std::nullopt) << text;
  }
}

TEST_F(ThemeHintTest, SaysWhyItCannotWrite) {
  std::filesystem::create_directories(folder_.parent_path());
  // A file in the folder's place makes creating the folder fail.
  std::ofstream(folder_) << "a file where the folder should be";
  auto written = write_theme_hint(folder_, Theme::Dark);
  ASSERT_FALSE(written);
  // The message names the folder, compared in UTF-8 so its letters must survive.
  EXPECT_NE(written.error().find(utf8_of(folder_)), std::string::npos) << written.error();
}

// The hint wins over the system's preference; without one the window follows the system.
TEST_F(ThemeHintTest, TheWindowOpensInTheHintOrElseTheSystemsTheme) {
  EXPECT_EQ(WindowTheme(folder_, true).painted(), Theme::Dark);  // no hint yet
  EXPECT_EQ(WindowTheme(folder_, false).painted(), Theme::Light);
  put("light");
  EXPECT_EQ(WindowTheme(folder_, true).painted(), Theme::Light);
  EXPECT_EQ(WindowTheme(folder_, true).stored(), Theme::Light);
}

// Each step checks the repaint, the hint file, and a fresh WindowTheme with a light system, as the
// next start would open it.
TEST_F(ThemeHintTest, ReportsRepaintOnlyOnChangeAndKeepTheHintForTheNextStart) {
  std::filesystem::create_directories(folder_);
  WindowTheme theme(folder_, false);
  struct Step {
    const char* report;
    std::optional<Theme> paint;
    std::optional<Theme> hint;  // what the next start reads
  };
  for (auto [report, paint, hint] : {
           Step{"- light", std::nullopt, std::nullopt},   // as the window opened
           Step{"- dark", Theme::Dark, std::nullopt},     // the system's theme changed
           Step{"dark dark", std::nullopt, Theme::Dark},  // the user chose what was shown
           Step{"dark dark", std::nullopt, Theme::Dark},  // the same again
           Step{"garbled", std::nullopt, Theme::Dark},    // changes nothing
           Step{"light light", Theme::Light, Theme::Light},
           Step{"- dark", Theme::Dark, std::nullopt},  // back to the system's: the hint goes
       }) {
    WindowTheme::Change change = theme.on_report(report);
    EXPECT_EQ(change.paint, paint) << report;
    EXPECT_EQ(change.hint_error, "") << report;
    EXPECT_EQ(read_theme_hint(folder_), hint) << report;
    // With no hint, the next start follows the light system.
    EXPECT_EQ(WindowTheme(folder_, false).painted(), hint.value_or(Theme::Light)) << report;
  }
  EXPECT_EQ(theme.painted(), Theme::Dark);
}

TEST_F(ThemeHintTest, AHintThatCannotBeKeptIsToldOnceAndTheWindowStillFollows) {
  std::filesystem::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file where the folder should be";
  WindowTheme theme(folder_, false);
  // The first report tries to write and fails, yet the window still repaints.
  WindowTheme::Change first = theme.on_report("dark dark");
  EXPECT_NE(first.hint_error, "");
  EXPECT_EQ(first.paint, Theme::Dark);
  // A report equal to the last one gives neither a repaint nor the error again.
  WindowTheme::Change again = theme.on_report("dark dark");
  EXPECT_EQ(again.hint_error, "");
  EXPECT_EQ(again.paint, std::nullopt);
}

}  // namespace
}  // namespace obrivo
