#include "closing.hpp"

#include <cstdio>

namespace obrivo::win {

namespace {

// A browser process that hangs must not keep the program alive.
constexpr UINT kBrowserExitLimitMs = 5000;

}  // namespace

Closing::~Closing() {
  if (environment_) environment_->remove_BrowserProcessExited(exited_);
}

void Closing::request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment) {
  if (started_) return;
  started_ = true;
  ShowWindow(window_, SW_HIDE);
  environment_ = query<ICoreWebView2Environment5>(environment, IID_ICoreWebView2Environment5);
  if (!controller || !environment_) {
    finish("not waited for (no web view)");
    return;
  }
  auto handler =
      Handler<ICoreWebView2BrowserProcessExitedEventHandler, ICoreWebView2Environment*,
              ICoreWebView2BrowserProcessExitedEventArgs*>::make(IID_ICoreWebView2BrowserProcessExitedEventHandler,
                                                                 [this](ICoreWebView2Environment*,
                                                                        ICoreWebView2BrowserProcessExitedEventArgs*)
                                                                     -> HRESULT {
                                                                   finish("written out");
                                                                   return S_OK;
                                                                 });
  environment_->add_BrowserProcessExited(handler.Get(), &exited_);
  SetTimer(window_, kTimer, kBrowserExitLimitMs, nullptr);
  controller->Close();
}

void Closing::on_timer() {
  std::fprintf(stderr, "obrivo: the web engine did not end in time while closing\n");
  finish("timed out");
}

void Closing::finish(const char*) {
  if (done_) return;
  done_ = true;
  KillTimer(window_, kTimer);
  PostQuitMessage(0);
}

}  // namespace obrivo::win
