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
    if (!report) continue;
    EXPECT_EQ(report->stored, stored) << text;
    EXPECT_EQ(report->shown, shown) << text;
  }
}

class ThemeHintTest : public ::testing::Test {
 protected:
  void put(const std::string& text) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / kThemeHintFileName) << text;
  }
  testing::TempFolder temp_;
  std::filesystem::path folder_ = temp_ / "Configurações/data";
};

TEST_F(ThemeHintTest, KeepsTheChoiceBetweenRuns) {
  EXPECT_EQ(read_theme_hint(folder_), std::nullopt);  // first start: the folder does not exist yet
  ASSERT_TRUE(write_theme_hint(folder_, Theme::Dark));
  EXPECT_EQ(temp_.names(temp_.root()), std::vector<std::string>{"Configurações"});
  EXPECT_EQ(read_theme_hint(folder_), Theme::Dark);
  ASSERT_TRUE(write_theme_hint(folder_, Theme::Light));  // replaces the hint
  EXPECT_EQ(read_theme_hint(folder_), Theme::Light);
  EXPECT_EQ(temp_.names(folder_), std::vector<std::string>{kThemeHintFileName});
  ASSERT_TRUE(write_theme_hint(folder_, std::nullopt));
  EXPECT_EQ(read_theme_hint(folder_), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kThemeHintFileName));
  EXPECT_TRUE(write_theme_hint(folder_, std::nullopt));  // nothing to remove is no failure
}

TEST_F(ThemeHintTest, AnythingElseInTheFileCountsAsNoChoice) {
  for (const char* text : {"", "Dark\n", "dark dark\n", "\xff\xfe", "light-ish"}) {
    put(text);
    EXPECT_EQ(read_theme_hint(folder_), std::nullopt) << text;
  }
}

TEST_F(ThemeHintTest, SaysWhyItCannotWrite) {
  std::filesystem::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file where the folder should be";
  auto written = write_theme_hint(folder_, Theme::Dark);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find(utf8_of(folder_)), std::string::npos) << written.error();
}

}  // namespace
}  // namespace obrivo
