// The application context: everything fixed before the window opens, built on
// its own thread with an 8 MiB stack.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "identity.hpp"
#include "permissions.hpp"
#include "resource_table.hpp"
#include "result.hpp"

namespace obrivo {

struct AppContext {
  WindowConfig window;
  const ResourceTable* resources = nullptr;
  std::span<const std::uint8_t> window_icon;  // 32 x 32 RGBA
  AllowList allow_list = main_window_allow_list();
};

// The window icon compiled into the executable.
std::span<const std::uint8_t> builtin_window_icon();

// Builds the context; fails when a part is unusable (no page shell in the
// table, an icon of the wrong size).
Result<AppContext> build_context(const ResourceTable& resources, std::span<const std::uint8_t> icon);

inline constexpr std::size_t kContextStackBytes = 8u << 20;
inline constexpr const char* kContextThreadName = "build-context";

// Runs build_context with the built-in parts on a named thread with an 8 MiB
// stack and joins it. Aborts with "unable to create thread with 8MiB stack"
// when the thread cannot be created; fails, saying why, when building failed.
Result<AppContext> build_context_on_thread();

}  // namespace obrivo
