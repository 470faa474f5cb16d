#include "page_scripts.hpp"

#include <gtest/gtest.h>

namespace obrivo {
namespace {

TEST(BridgeScript, HandsTheAdminPasswordOverAsAJsonString) {
  std::string password = "p\"w'\\</script>\xE2\x80\xA8";
  std::string s = bridge_script(password);
  EXPECT_NE(s.find(R"(bridge.adminPassword = "p\"w'\\\u003c/script>\u2028";)"), std::string::npos) << s;
}

TEST(BridgeScript, CarriesNoPasswordWhenNoneIsSet) {
  EXPECT_EQ(bridge_script(std::nullopt).find("adminPassword"), std::string::npos);
}

}  // namespace
}  // namespace obrivo
