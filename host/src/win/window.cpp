/*
 * Registers the window class and creates the main window sized for the configured logical client
 * area, scaled to DPI. It also turns that configuration into a minimum tracking size and reports
 * the client size back in logical pixels. Every size conversion goes through the same style pair
 * and the 96-DPI baseline.
 */
#include "window.hpp"

#include "hand_over.hpp"
#include "text.hpp"

namespace obrivo::win {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = WS_EX_APPWINDOW;
constexpr WORD kIconId = 32512;

// Converts logical pixels to physical ones. For example, 800 at 144 DPI is 800 × 144 / 96 = 1200.
int scale(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// The outer size of a window whose client area is width x height (logical).
SIZE window_size(int width, int height, UINT dpi) {
  RECT rect{0, 0, scale(width, dpi), scale(height, dpi)};
  // Grows the scaled client rectangle by the frame and caption for this style at this DPI, so the
  // client area keeps the size that was asked for.
  AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void register_class(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.style = CS_HREDRAW | CS_VREDRAW;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  // The large icon uses the system's default size. The small one is loaded at the small-icon
  // metrics so the caption and taskbar do not scale the large one down.
  type.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
}

}  // namespace

HWND create_main_window(const WindowConfig& config, WNDPROC procedure, void* owner) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  register_class(instance, procedure);
  // The primary screen: its DPI and its work area (without the task bar).
  const UINT dpi = GetDpiForSystem();
  const SIZE size = window_size(config.width, config.height, dpi);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  // Centres the outer window in the work area. For example, a 1296-pixel-wide window in a
  // 1920-pixel work area starting at 0 gets x = (1920 − 1296) / 2 = 312.
  if (config.centered) {
    x = work.left + ((work.right - work.left) - size.cx) / 2;
    y = work.top + ((work.bottom - work.top) - size.cy) / 2;
  }
  const std::wstring title = widen(config.title);
  DWORD style = kStyle;
  // A fixed-size window loses both the sizing border and the maximize button, so it cannot be
  // resized by dragging or by maximizing.
  if (!config.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  // owner goes in as the creation parameter, and the window procedure reads it from the creation
  // data to find its object.
  return CreateWindowExW(kExStyle, kWindowClass, title.c_str(), style, x, y, size.cx, size.cy, nullptr, nullptr,
                         instance, owner);
}

void limit_size(HWND window, const WindowConfig& config, MINMAXINFO* limits) {
  // Uses the window's current DPI, not the system's, so the minimum follows the window when it
  // moves to a screen with another scale.
  const SIZE least = window_size(config.min_width, config.min_height, GetDpiForWindow(window));
  limits->ptMinTrackSize = {least.cx, least.cy};
}

std::pair<int, int> logical_client_size(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int dpi = static_cast<int>(GetDpiForWindow(window));
  // Reverses the scaling. For example, a 1920-pixel-wide client area at 144 DPI reads as 1920 × 96
  // / 144 = 1280 logical pixels.
  return {MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, dpi), MulDiv(client.bottom, USER_DEFAULT_SCREEN_DPI, dpi)};
}

}  // namespace obrivo::win
