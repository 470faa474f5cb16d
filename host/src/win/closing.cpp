/*
 * Drives the window's close as a one-way chain of steps guarded by three flags. request hides the
 * window, marks the data folder closing and runs the page's settle script under kSettleTimer. The
 * page's answer, a failed script or that timer leads on to store. store registers for the browser
 * process's exit, starts kTimer, dispatches the closing event and, once that script completes,
 * closes the controller. The loop ends in finish, on the exit event or on kTimer. started_,
 * storing_ and done_ keep each step to one run, whatever order the callbacks arrive in.
 */
#include "closing.hpp"

#include <cstdio>
#include <string>

#include "../instance_lock.hpp"
#include "../page_scripts.hpp"
#include "text.hpp"

namespace obrivo::win {

Closing::~Closing() {
  // The exit handler is registered only after storing_ is set, so only then is there a token to
  // remove.
  if (environment_ && storing_) environment_->remove_BrowserProcessExited(exited_);
}

void Closing::request(ICoreWebView2Controller* controller, ICoreWebView2Environment* environment, ICoreWebView2* view) {
  // A second WM_CLOSE during the close does nothing.
  if (started_) return;
  started_ = true;
  ShowWindow(window_, SW_HIDE);
  mark_closing(data_folder_);
  environment_ = query<ICoreWebView2Environment5>(environment, IID_ICoreWebView2Environment5);
  // With no controller (shell-only, or a failed start) or an environment without the exit event,
  // there is nothing to wait for and the loop ends at once.
  if (!controller || !environment_) {
    finish("not waited for (no web view)");
    return;
  }
  controller_ = controller;
  view_ = view;
  // First the changes the page has shown and not stored yet; its answer
  // comes as a web message (see on_page_settled).
  SetTimer(window_, kSettleTimer, static_cast<UINT>(kPageSettleLimit.count()), nullptr);
  const std::wstring script = widen(page_settle_script(WebEngine::WebView2));
  auto ran = Handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
      IID_ICoreWebView2ExecuteScriptCompletedHandler, [this](HRESULT result, LPCWSTR) -> HRESULT {
        if (FAILED(result)) page_not_answered("the script did not run");
        return S_OK;
      });
  if (!view || FAILED(view->ExecuteScript(script.c_str(), ran.Get()))) page_not_answered("the script did not run");
}

void Closing::on_page_settled() {
  // An answer before request, or one that wait_ does not accept, is ignored.
  if (!started_ || !wait_.page_answered()) return;
  KillTimer(window_, kSettleTimer);
  store();
}

void Closing::page_not_answered(const char* why) {
  // Only a report that wait_ accepts leads on to store.
  if (!wait_.page_not_answered()) return;
  KillTimer(window_, kSettleTimer);
  std::fprintf(stderr, "obrivo: the page did not confirm that its changes were stored (%s); closing anyway\n", why);
  store();
}

// Then the page's storage takes no more changes, and the engine is taken down.
void Closing::store() {
  // The page's answer and the settle timeout can both reach here; the flag keeps a single exit
  // registration and timer.
  if (storing_ || done_) return;
  storing_ = true;
  auto handler =
      Handler<ICoreWebView2BrowserProcessExitedEventHandler, ICoreWebView2Environment*,
              ICoreWebView2BrowserProcessExitedEventArgs*>::make(IID_ICoreWebView2BrowserProcessExitedEventHandler,
                                                                 [this](ICoreWebView2Environment*,
                                                                        ICoreWebView2BrowserProcessExitedEventArgs*)
                                                                     -> HRESULT {
                                                                   finish("written out");
                                                                   return S_OK;
                                                                 });
  // The exit handler is registered before the engine is closed, so the exit cannot pass unseen.
  environment_->add_BrowserProcessExited(handler.Get(), &exited_);
  SetTimer(window_, kTimer, static_cast<UINT>(kBrowserExitLimit.count()), nullptr);
  // The script has run once it completes: every change the page saw succeed
  // was made before, and none is made after.
  const std::wstring script = widen("document.dispatchEvent(new Event('" + std::string(kClosingEvent) + "'))");
  auto ran = Handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
      IID_ICoreWebView2ExecuteScriptCompletedHandler, [this](HRESULT, LPCWSTR) -> HRESULT {
        close_engine();
        return S_OK;
      });
  // If the script cannot run, the engine is closed at once instead of waiting for a completion
  // that will not come.
  if (!view_ || FAILED(view_->ExecuteScript(script.c_str(), ran.Get()))) close_engine();
}

void Closing::close_engine() {
  // A second call finds controller_ already reset and does nothing.
  if (!controller_) return;
  view_.Reset();
  controller_->Close();
  controller_.Reset();
}

void Closing::on_timer(UINT_PTR id) {
  if (id == kSettleTimer) {
    page_not_answered("it took too long");
    return;
  }
  // Any id other than kSettleTimer is taken as the browser exit limit.
  std::fprintf(stderr, "obrivo: the web engine did not end in time while closing\n");
  wait_.storage_given_up();
  finish("timed out");
}

void Closing::finish(const char*) {
  if (done_) return;
  // The exit event and kTimer can both arrive; only the first posts the quit message. Both timers
  // are stopped so neither fires afterwards.
  done_ = true;
  KillTimer(window_, kTimer);
  KillTimer(window_, kSettleTimer);
  PostQuitMessage(0);
}

}  // namespace obrivo::win
