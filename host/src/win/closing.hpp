// Closing the window: the window disappears at once, the page finishes the
// changes it has already shown (bounded: see close_wait.hpp), then its
// storage takes no more changes, but the message loop ends only once the web
// engine has stored every write the page saw succeed: the controller is
// closed, then the browser process, which writes out local storage, is
// awaited (bounded).
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>

#include "../close_wait.hpp"
#include "com.hpp"

namespace obrivo::win {

// A browser process that hangs must not keep the program alive.
inline constexpr std::chrono::milliseconds kBrowserExitLimit{5000};

class Closing {
 public:
  Closing(HWND window, const std::filesystem::path& data_folder)
      : window_(window), data_folder_(data_folder), wait_(data_folder) {}
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;
  ~Closing();

  // Hides the window, marks the data folder closing (a start meanwhile waits
  // for this copy rather than hand over to it) and asks the page to finish what it has shown; once it
  // has answered (or the bound has passed), tells the page's storage to take
  // no more changes (see storage_guard_script) and, once the page has seen
  // that, takes the engine down; the loop ends when the browser process has
  // exited or the limit has passed.
  void request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment, ICoreWebView2* view);
  // The page's answer: every change it showed is stored, or has failed.
  void on_page_settled();
  // WM_TIMER with these ids: the browser process, or the page, took too long.
  static constexpr UINT_PTR kTimer = 1;
  static constexpr UINT_PTR kSettleTimer = 2;
  void on_timer(UINT_PTR id);

 private:
  void page_not_answered(const char* why);
  void store();
  void finish(const char* how);
  void close_engine();

  HWND window_;
  std::filesystem::path data_folder_;
  CloseWait wait_;
  bool started_ = false;
  bool storing_ = false;
  bool done_ = false;
  ComPtr<ICoreWebView2Environment5> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  EventRegistrationToken exited_{};
};

}  // namespace obrivo::win
