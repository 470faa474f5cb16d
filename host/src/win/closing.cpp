#include "closing.hpp"

#include <cstdio>
#include <string>

#include "../page_scripts.hpp"
#include "text.hpp"

namespace obrivo::win {

namespace {

// A browser process that hangs must not keep the program alive.
constexpr UINT kBrowserExitLimitMs = 5000;

}  // namespace

Closing::~Closing() {
  if (environment_) environment_->remove_BrowserProcessExited(exited_);
}

void Closing::request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment, ICoreWebView2* view) {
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
  controller_ = controller;
  // The script has run once it completes: every change the page saw succeed
  // was made before, and none is made after.
  const std::wstring script = widen("document.dispatchEvent(new Event('" + std::string(kClosingEvent) + "'))");
  auto ran = Handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
      IID_ICoreWebView2ExecuteScriptCompletedHandler, [this](HRESULT, LPCWSTR) -> HRESULT {
        close_engine();
        return S_OK;
      });
  if (!view || FAILED(view->ExecuteScript(script.c_str(), ran.Get()))) close_engine();
}

void Closing::close_engine() {
  if (!controller_) return;
  controller_->Close();
  controller_.Reset();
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
