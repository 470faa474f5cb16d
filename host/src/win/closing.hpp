// Closing the window: the window disappears at once and the page's storage
// takes no more changes, but the message loop ends only once the web engine
// has stored every write the page saw succeed: the controller is closed, then
// the browser process, which writes out local storage, is awaited (bounded).
#pragma once

#include <windows.h>

#include "com.hpp"

namespace obrivo::win {

class Closing {
 public:
  explicit Closing(HWND window) : window_(window) {}
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;
  ~Closing();

  // Hides the window, tells the page's storage to take no more changes (see
  // storage_guard_script) and, once the page has seen that, takes the engine
  // down; the loop ends when the browser process has exited or the limit has
  // passed.
  void request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment, ICoreWebView2* view);
  // WM_TIMER with this id: the browser process took too long.
  static constexpr UINT_PTR kTimer = 1;
  void on_timer();

 private:
  void finish(const char* how);
  void close_engine();

  HWND window_;
  bool started_ = false;
  bool done_ = false;
  ComPtr<ICoreWebView2Environment5> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  EventRegistrationToken exited_{};
};

}  // namespace obrivo::win
