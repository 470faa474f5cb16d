// Closing the window: the window disappears at once, but the message loop
// ends only once the web engine has stored every write the page made: the
// controller is closed, then the browser process, which writes out local
// storage, is awaited (bounded).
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

  // Hides the window and takes the engine down; the loop ends when the
  // browser process has exited or the limit has passed.
  void request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment);
  // WM_TIMER with this id: the browser process took too long.
  static constexpr UINT_PTR kTimer = 1;
  void on_timer();

 private:
  void finish(const char* how);

  HWND window_;
  bool started_ = false;
  bool done_ = false;
  ComPtr<ICoreWebView2Environment5> environment_;
  EventRegistrationToken exited_{};
};

}  // namespace obrivo::win
