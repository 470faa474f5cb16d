#include "hand_over.hpp"

#include <windows.h>

namespace obrivo::win {

namespace {

// The copy that holds the data folder creates its window early in its start;
// a second start waits a while for it, as on Linux.
constexpr int kHandOverWaitMs = 5000;
constexpr int kHandOverPollMs = 50;

}  // namespace

bool hand_over_to_running_copy() {
  HWND window = nullptr;
  for (int waited = 0; !(window = FindWindowW(kWindowClass, nullptr)); waited += kHandOverPollMs) {
    if (waited >= kHandOverWaitMs) return false;
    Sleep(kHandOverPollMs);
  }
  // This process was just started by the user and may pass the foreground on.
  DWORD running = 0;
  GetWindowThreadProcessId(window, &running);
  AllowSetForegroundWindow(running);
  PostMessageW(window, RegisterWindowMessageW(kPresentMessage), 0, 0);
  return true;
}

}  // namespace obrivo::win
