// The command bridge between the page and the host, over WebView2's web
// messages. WebView2 has no isolated script world, so the host answers only
// messages from the main frame's document of the page's own origin.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "../commands.hpp"
#include "../page_scripts.hpp"
#include "com.hpp"

namespace obrivo::win {

struct BridgeState {
  HWND window = nullptr;
  const AllowList* allow = nullptr;
  AppCommandHandler app = nullptr;
  std::string origin;                                  // the page's origin: the only one the bridge serves
  std::function<void(std::string_view)> theme_report;  // the theme watch's reports
  std::function<void()> page_settled;                  // the page's answer as the window closes
};

// Adds every document-start script (document_start_scripts) and the message
// handler to the view; the handler goes into the owner's list and the state
// must outlive it.
void install_bridge(ICoreWebView2* view, BridgeState* state, const PageSettings& page, EventTokens& tokens);

}  // namespace obrivo::win
