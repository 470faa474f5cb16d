// The window "main": its class (with icon 32512 from the resource script),
// title, size and position; the web view fills its client area.
#pragma once

#include <windows.h>

#include "../context.hpp"

namespace obrivo::win {

// Creates the window, hidden: the client area of the configured size (in
// logical pixels, scaled to the primary screen's DPI) centred on the primary
// screen's work area. The procedure gets owner from the creation data.
HWND create_main_window(const WindowConfig& config, WNDPROC procedure, void* owner);

// The smallest window that keeps the configured minimum client area at the
// window's DPI (for WM_GETMINMAXINFO).
void limit_size(HWND window, const WindowConfig& config, MINMAXINFO* limits);

// The client area in logical pixels, as the page sees it.
std::pair<int, int> logical_client_size(HWND window);

}  // namespace obrivo::win
