#include "context.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fixture_table.hpp"

namespace obrivo {
namespace {

TEST(Context, CarriesTheWindowConfiguration) {
  testing::FixtureTable table({{"/index.html", "<html>"}});
  std::vector<std::uint8_t> icon(kWindowIconBytes);
  AppContext ctx = build_context(table, icon);
  EXPECT_EQ(ctx.window.label, "main");
  EXPECT_EQ(ctx.window.title, "Obrivo");
  EXPECT_EQ(ctx.window.url, "obrivo://localhost/index.html");
  EXPECT_EQ(std::pair(ctx.window.width, ctx.window.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(ctx.window.min_width, ctx.window.min_height), std::pair(960, 600));
  EXPECT_TRUE(ctx.window.centered);
  EXPECT_EQ(ctx.allow_list.window(), "main");
}

TEST(Context, FailsWithoutAPageShellOrWithABadIcon) {
  testing::FixtureTable no_shell({{"/obrivo.svg", "<svg/>"}});
  testing::FixtureTable shell({{"/index.html", "<html>"}});
  std::vector<std::uint8_t> icon(kWindowIconBytes), small_icon(100);
  EXPECT_THROW(build_context(no_shell, icon), std::runtime_error);
  EXPECT_THROW(build_context(shell, small_icon), std::runtime_error);
}

TEST(Context, BuiltOnItsThreadFromTheBuiltinParts) {
  std::string error;
  auto ctx = build_context_on_thread(&error);
  ASSERT_TRUE(ctx) << error;
  EXPECT_EQ(ctx->window_icon.size(), 4096u);
  EXPECT_EQ(ctx->resources, &builtin_resources());
}

}  // namespace
}  // namespace obrivo
