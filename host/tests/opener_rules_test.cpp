#include "opener_rules.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace obrivo {
namespace {

class UrlRules : public ::testing::TestWithParam<std::pair<std::string, bool>> {};
TEST_P(UrlRules, MatchTheFourPatterns) { EXPECT_EQ(url_allowed(GetParam().first), GetParam().second); }
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlRules,
    ::testing::Values(std::pair<std::string, bool>{"mailto:", true}, std::pair<std::string, bool>{"tel:123", true},
                      std::pair<std::string, bool>{"http://", true},
                      std::pair<std::string, bool>{"https://a.b/c#d", true},
                      std::pair<std::string, bool>{"https://a.b/\n--flag", false},
                      std::pair<std::string, bool>{std::string("https://a\0b", 11), false},
                      std::pair<std::string, bool>{"ftp://a.b", false}, std::pair<std::string, bool>{"mailto", false},
                      std::pair<std::string, bool>{"/usr/bin/xterm", false},
                      std::pair<std::string, bool>{"smb://host/share", false},
                      // One address as written, nothing that reads as another.
                      std::pair<std::string, bool>{"https://a.b/olá?q=ç", true},
                      std::pair<std::string, bool>{"https://a.b/x?to=c@d.e", true},
                      std::pair<std::string, bool>{"mailto:ana@b.c?subject=Ol%C3%A1", true},
                      std::pair<std::string, bool>{"https://trusted.bank.invalid@evil.invalid/login", false},
                      std::pair<std::string, bool>{"https://user:pw@a.b", false},
                      std::pair<std::string, bool>{"http://a.b\\@evil.invalid", false},
                      std::pair<std::string, bool>{"https://a.b/a b", false},
                      std::pair<std::string, bool>{"mailto:a@b.c?subject=a b", false},
                      std::pair<std::string, bool>{"https://a.b/\xC2\x85x", false},
                      std::pair<std::string, bool>{"https://a.b/\xE2\x80\xA8x", false},
                      std::pair<std::string, bool>{"https://a.b/\xE2\x80\xAEx", false},
                      std::pair<std::string, bool>{"https://a.b/\xC2\xA0", false},
                      std::pair<std::string, bool>{"https://a.b/\xFF", false},
                      std::pair<std::string, bool>{"https://a.b/\xC0\xAF", false},
                      std::pair<std::string, bool>{"https://a.b/\xE2\x80", false}));

// One reveal case: a path, the style its absoluteness is judged by, and the expected answer.
struct RevealCase {
  std::string path;
  PathStyle style;
  bool allowed;
};
class RevealRules : public ::testing::TestWithParam<RevealCase> {};
TEST_P(RevealRules, NeedAnAbsolutePathWithoutControlCharacters) {
  EXPECT_EQ(reveal_path_allowed(GetParam().path, GetParam().style), GetParam().allowed) << GetParam().path;
}
constexpr PathStyle kPosix = PathStyle::Posix;
constexpr PathStyle kWindows = PathStyle::Windows;
INSTANTIATE_TEST_SUITE_P(
    Paths, RevealRules,
    ::testing::Values(RevealCase{"/tmp/a b.txt", kPosix, true}, RevealCase{"tmp/a", kPosix, false},
                      RevealCase{"/tmp/a\nb", kPosix, false}, RevealCase{"", kPosix, false},
                      RevealCase{"C:\\a.txt", kPosix, false},
                      RevealCase{"C:\\Users\\João\\Projeto final.xlsx", kWindows, true},
                      RevealCase{"d:/dados", kWindows, true}, RevealCase{"\\\\servidor\\pasta\\a.pdf", kWindows, true},
                      RevealCase{"//servidor/pasta", kWindows, true}, RevealCase{"C:", kWindows, false},
                      RevealCase{"C:a.txt", kWindows, false}, RevealCase{"\\Users\\a", kWindows, false},
                      RevealCase{"/tmp/a", kWindows, false}, RevealCase{"\\\\?\\C:\\a", kWindows, false},
                      RevealCase{"\\\\.\\PhysicalDrive0", kWindows, false}, RevealCase{"\\\\servidor", kWindows, false},
                      RevealCase{"\\\\servidor\\", kWindows, false}, RevealCase{"\\\\\\pasta", kWindows, false},
                      RevealCase{"1:\\a", kWindows, false}, RevealCase{"C:\\a\tb", kWindows, false},
                      RevealCase{"", kWindows, false}));

// A throw-away home folder holding a file and a folder, and a link out of it.
class RevealTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The folder name joins the run's random seed and the test name, so tests do not share a
    // folder; remove_all clears anything left from a run with the same seed.
    base = fs::temp_directory_path() /
           ("obrivo-reveal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    home = base / "ana";
    fs::create_directories(home / "Documentos");
    std::ofstream(home / "Documentos" / "relatório.pdf") << "x";
    // A sibling whose name begins with the home folder's name shows that containment is judged by
    // path component, not by string prefix.
    fs::create_directories(base / "anabela");
    std::ofstream(base / "anabela" / "b.txt") << "x";
#ifndef _WIN32
    // A link from inside home out to /etc, made only off Windows.
    fs::create_directory_symlink("/etc", home / "etc");
#endif
  }
  void TearDown() override { std::filesystem::remove_all(base); }
  // Gives the native string form, since reveal_target_allowed takes the item as a string.
  std::string at(const std::filesystem::path& p) { return p.string(); }
  std::filesystem::path base, home;
};

TEST_F(RevealTarget, OnlyExistingItemsInsideTheHomeFolder) {
  EXPECT_TRUE(reveal_target_allowed(at(home / "Documentos" / "relatório.pdf"), home));
  EXPECT_TRUE(reveal_target_allowed(at(home / "Documentos"), home));
  // A path that leaves through .. and comes back into home is allowed, so the path is resolved
  // before the containment check.
  EXPECT_TRUE(reveal_target_allowed(at(home / "Documentos" / ".." / "Documentos"), home));
  // A missing file is refused even inside home.
  EXPECT_FALSE(reveal_target_allowed(at(home / "Documentos" / "falta.pdf"), home));
  // The home folder itself is refused: the item must lie strictly below it.
  EXPECT_FALSE(reveal_target_allowed(at(home), home));
  EXPECT_FALSE(reveal_target_allowed(at(home / ".." / "anabela" / "b.txt"), home));
  EXPECT_FALSE(reveal_target_allowed(at(base / "anabela" / "b.txt"), home));
#ifndef _WIN32
  // A link out of the home folder leads out of it.
  EXPECT_FALSE(reveal_target_allowed(at(home / "etc"), home));
  // The link is followed: both the link and anything reached through it resolve outside home.
  EXPECT_FALSE(reveal_target_allowed(at(home / "etc" / "passwd"), home));
  EXPECT_FALSE(reveal_target_allowed("/", home));
  EXPECT_FALSE(reveal_target_allowed("/etc", home));
#endif
  // An empty home folder path refuses every item.
  EXPECT_FALSE(reveal_target_allowed(at(home / "Documentos"), std::filesystem::path()));
}

}  // namespace
}  // namespace obrivo
