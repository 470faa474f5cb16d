/*
 * Checks that build_context turns a resource table and an icon buffer into an AppContext carrying
 * fixed main-window settings. It must fail with a readable message when the table lacks
 * /index.html or the icon has the wrong size. The thread variant is checked against the builtin
 * resource table.
 */
#include "context.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fixture_table.hpp"

namespace obrivo {
namespace {

TEST(Context, CarriesTheWindowConfiguration) {
  fixtures::FixtureTable table({{"/index.html", "<html>"}});
  // Only the buffer's length matters to this test; its bytes are all zero.
  std::vector<std::uint8_t> icon(kWindowIconBytes);
  auto built = build_context(table, icon);
  ASSERT_TRUE(built) << built.error();
  const AppContext& ctx = *built;
  EXPECT_EQ(ctx.window.label, "main");
  EXPECT_EQ(ctx.window.title, "Obrivo");
  EXPECT_EQ(ctx.window.url, "obrivo://localhost/index.html");
  EXPECT_EQ(std::pair(ctx.window.width, ctx.window.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(ctx.window.min_width, ctx.window.min_height), std::pair(960, 600));
  EXPECT_TRUE(ctx.window.centered);
  EXPECT_EQ(ctx.allow_list.window(), "main");
}

TEST(Context, FailsWithoutAPageShellOrWithABadIcon) {
  fixtures::FixtureTable no_shell({{"/obrivo.svg", "<svg/>"}});
  fixtures::FixtureTable shell({{"/index.html", "<html>"}});
  std::vector<std::uint8_t> icon(kWindowIconBytes), small_icon(100);
  // Each failing call breaks exactly one input: the table without a shell gets a correct icon, and
  // the 100-byte icon gets a table that has /index.html.
  auto without_shell = build_context(no_shell, icon);
  ASSERT_FALSE(without_shell);
  EXPECT_EQ(without_shell.error(), "the resource table has no /index.html");
  auto with_small_icon = build_context(shell, small_icon);
  ASSERT_FALSE(with_small_icon);
  EXPECT_EQ(with_small_icon.error(), "the window icon is not 32 x 32 RGBA");
}

TEST(Context, BuiltOnItsThreadFromTheBuiltinParts) {
  auto ctx = build_context_on_thread();
  ASSERT_TRUE(ctx) << ctx.error();
  // 4096 is 32 x 32 pixels at four bytes each, the size the icon error message names.
  EXPECT_EQ(ctx->window_icon.size(), 4096u);
  // Compared by address: the context points at the builtin table rather than holding a copy of it.
  EXPECT_EQ(ctx->resources, &builtin_resources());
}

}  // namespace
}  // namespace obrivo
