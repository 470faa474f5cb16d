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

TEST(RevealRules, NeedAnAbsolutePathWithoutControlCharacters) {
  EXPECT_TRUE(reveal_path_allowed("/tmp/a b.txt"));
  EXPECT_FALSE(reveal_path_allowed("tmp/a"));
  EXPECT_FALSE(reveal_path_allowed("/tmp/a\nb"));
  EXPECT_FALSE(reveal_path_allowed(""));
}

}  // namespace
}  // namespace obrivo
