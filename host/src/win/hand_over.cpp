#include "hand_over.hpp"

#include <windows.h>

namespace obrivo::win {

bool hand_over_to_running_copy() {
  HWND window = FindWindowW(kWindowClass, nullptr);
  if (!window) return false;
  // This process was just started by the user and may pass the foreground on.
  DWORD running = 0;
  GetWindowThreadProcessId(window, &running);
  AllowSetForegroundWindow(running);
  PostMessageW(window, RegisterWindowMessageW(kPresentMessage), 0, 0);
  return true;
}

}  // namespace obrivo::win
