#include "page_scripts.hpp"

#include <gtest/gtest.h>

namespace obrivo {
namespace {

TEST(BridgeScript, DefinesInvokeAndPostsToTheHandler) {
  std::string s = bridge_script(std::nullopt);
  EXPECT_NE(s.find("const invoke = (command, args = {})"), std::string::npos);
  EXPECT_NE(s.find("messageHandlers.obrivo"), std::string::npos);
  EXPECT_NE(s.find("'__OBRIVO__'"), std::string::npos);
  EXPECT_EQ(s.find("adminPassword"), std::string::npos);
}

TEST(BridgeScript, HandsTheAdminPasswordOverAsAJsonString) {
  std::string password = "p\"w'\\</script>\xE2\x80\xA8";
  std::string s = bridge_script(password);
  EXPECT_NE(s.find(R"(bridge.adminPassword = "p\"w'\\\u003c/script>\u2028";)"), std::string::npos) << s;
}

TEST(LinkClickScript, SendsOnlyWebMailAndPhoneLinksToTheOpener) {
  std::string s = link_click_script();
  EXPECT_NE(s.find("['http:', 'https:', 'mailto:', 'tel:']"), std::string::npos);
  EXPECT_NE(s.find("link.target === '_blank' || event.ctrlKey || event.shiftKey"), std::string::npos);
  EXPECT_NE(s.find("invoke('opener:open_url'"), std::string::npos);
}

}  // namespace
}  // namespace obrivo
