#include "opener_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace obrivo {
namespace {

class UrlRules : public ::testing::TestWithParam<std::pair<std::string, bool>> {};
TEST_P(UrlRules, MatchTheFourPatterns) { EXPECT_EQ(url_allowed(GetParam().first), GetParam().second); }
INSTANTIATE_TEST_SUITE_P(Addresses, UrlRules,
                         ::testing::Values(std::pair<std::string, bool>{"mailto:", true},
                                           std::pair<std::string, bool>{"tel:123", true},
                                           std::pair<std::string, bool>{"http://", true},
                                           std::pair<std::string, bool>{"https://a.b/c#d", true},
                                           std::pair<std::string, bool>{"https://a.b/\n--flag", false},
                                           std::pair<std::string, bool>{std::string("https://a\0b", 11), false},
                                           std::pair<std::string, bool>{"ftp://a.b", false},
                                           std::pair<std::string, bool>{"mailto", false},
                                           std::pair<std::string, bool>{"/usr/bin/xterm", false},
                                           std::pair<std::string, bool>{"smb://host/share", false}));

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

}  // namespace
}  // namespace obrivo
