// The application's fixed identity and the configuration of its one window.
#pragma once

#include <string>
#include <string_view>

#include "version.hpp"  // generated from the CMake project's version

namespace obrivo {

inline constexpr std::string_view kProductName = "Obrivo";
inline constexpr std::string_view kAppId = "com.lunavec.quadrilo";

// The built-in resources are served on this origin. It names the origin of the
// page's local storage, so it must never change between releases.
inline constexpr std::string_view kScheme = "obrivo";
inline constexpr std::string_view kStartUrl = "obrivo://localhost/index.html";

inline constexpr int kWindowIconSize = 32;
inline constexpr std::size_t kWindowIconBytes = 32 * 32 * 4;

struct WindowConfig {
  std::string label = "main";
  std::string title = std::string(kProductName);
  std::string url;
  int width = 1280;
  int height = 800;
  int min_width = 960;
  int min_height = 600;
  bool centered = true;
  bool resizable = true;
};

// Where the window's page comes from: the built-in table, or in a development
// build the page's dev server.
std::string start_url();

std::string version_text();
std::string help_text(std::string_view program);

}  // namespace obrivo
