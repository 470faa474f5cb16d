/*
 * Owns the main window and the web view it hosts, and routes the window's messages. The
 * constructor creates the window, its ThemeWatch, Closing and BridgeState. start_web_view then
 * creates the environment and the controller asynchronously, each completion continuing in
 * on_environment and on_controller. These set up the view, serve the resources, install the bridge
 * and the navigation guards, and navigate to the page. A failure at either step reports the
 * missing web view and ends the loop with NoWebView. Messages reach handle through procedure,
 * which finds the object in GWLP_USERDATA.
 */
#include "main_window.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "../close_wait.hpp"
#include "../page_origin.hpp"
#include "../page_scripts.hpp"
#include "app.hpp"
#include "hand_over.hpp"
#include "opener.hpp"
#include "scheme.hpp"
#include "text.hpp"
#include "window.hpp"

namespace obrivo::win {

namespace {

COREWEBVIEW2_COLOR view_colour(COLORREF colour) {
  // WebView2 colours put alpha first, and 255 makes the background opaque: RGB(32,32,32) becomes
  // {255,32,32,32}.
  return {255, GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

void set_view_background(ICoreWebView2Controller* controller, COLORREF colour) {
  // A controller without ICoreWebView2Controller2, or a null one, keeps its own background.
  if (auto with_background = query<ICoreWebView2Controller2>(controller, IID_ICoreWebView2Controller2))
    with_background->put_DefaultBackgroundColor(view_colour(colour));
}

// The window shows only the page's own origin. A link the user follows to the
// web, mail or telephone goes to the system's application; every other
// navigation elsewhere is dropped, so no other origin ever runs in the window.
HRESULT on_navigation_starting(const std::string& origin, ICoreWebView2NavigationStartingEventArgs* args) {
  CoString uri;
  args->get_Uri(uri.put());
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  const std::string address = narrow(uri.view());
  // Allow lets the navigation go on; the other two cases fall through to cancelling it.
  switch (navigation_for(address, origin, user == TRUE)) {
    case Navigation::Allow: return S_OK;
    case Navigation::OpenOutside:
      // A link that cannot be opened is only logged, and the navigation is still cancelled.
      if (auto opened = open_with_system(address); !opened)
        std::fprintf(stderr, "obrivo: cannot open a link: %s\n", opened.error().c_str());
      break;
    case Navigation::Ignore: break;
  }
  args->put_Cancel(TRUE);
  return S_OK;
}

}  // namespace

MainWindow::MainWindow(const AppBuilder& builder, const AppContext& ctx, std::filesystem::path data_folder)
    : ctx_(ctx),
      data_folder_(std::move(data_folder)),
      last_close_unconfirmed_(take_unconfirmed_close_mark(data_folder_)),
      present_message_(RegisterWindowMessageW(kPresentMessage)) {
  // this is passed as the creation parameter so procedure can store it at WM_NCCREATE.
  window_ = create_main_window(ctx.window, procedure, this);
  if (!window_) throw RunError("cannot create the window");
  // Until the page paints, the window shows the page's background in the
  // theme the page is about to start with.
  theme_ = std::make_unique<ThemeWatch>(window_, data_folder_);
  // controller_ is empty until on_controller, so a colour change before then reaches no view.
  theme_->on_change(
      [](void* self, COLORREF colour) {
        set_view_background(static_cast<MainWindow*>(self)->controller_.Get(), colour);
      },
      this);
  closing_ = std::make_unique<Closing>(window_, data_folder_);
  // The last two callbacks capture this; the destructor removes the engine's handlers before
  // anything else so they cannot reach a dead object.
  bridge_ = BridgeState{window_,
                        &ctx.allow_list,
                        builder.commands,
                        origin_of(ctx.window.url),
                        [this](std::string_view report) { theme_->on_report(report); },
                        [this] { closing_->on_page_settled(); }};
}

MainWindow::~MainWindow() {
  // Nothing of this object answers the engine's last events.
  tokens_.remove_all();
  if (controller_) controller_->Close();  // nothing when already closed
  closing_.reset();
  theme_.reset();
  if (window_) {
    // Clearing the pointer first makes procedure send the messages DestroyWindow produces to
    // DefWindowProcW instead of this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void MainWindow::show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void MainWindow::start_web_view(const WebViewLoader& loader) {
  auto done =
      Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>::make(
          IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
          [this](HRESULT result, ICoreWebView2Environment* environment) {
            on_environment(result, environment);
            return S_OK;
          });
  // The data folder doubles as the engine's user data folder, so the page's local storage lives
  // beside the lock.
  const HRESULT started = loader.create_environment(data_folder_.wstring(), scheme_options().Get(), done.Get());
  // A failure to start takes the same path as a failed completion, so the user is told and the
  // loop ends.
  if (FAILED(started)) on_environment(started, nullptr);
}

void MainWindow::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || !environment) {
    report_missing_web_view(window_, "the environment was not created (" + std::to_string(result) + ")");
    exit_status_ = ExitCode::NoWebView;
    // exit_status_ is what run returns; the quit message only ends the loop.
    PostQuitMessage(obrivo::exit_status(ExitCode::NoWebView));
    return;
  }
  // Kept so WM_CLOSE can give it to Closing, which awaits the browser process's exit through it.
  environment_ = environment;
  auto done =
      Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>::make(
          IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
          [this](HRESULT created, ICoreWebView2Controller* controller) {
            on_controller(created, controller);
            return S_OK;
          });
  environment_->CreateCoreWebView2Controller(window_, done.Get());
}

void MainWindow::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || !controller) {
    report_missing_web_view(window_, "the web view was not created (" + std::to_string(result) + ")");
    exit_status_ = ExitCode::NoWebView;
    PostQuitMessage(obrivo::exit_status(ExitCode::NoWebView));
    return;
  }
  controller_ = controller;
  controller_->get_CoreWebView2(&view_);
  // The background takes the theme's current colour before the page's first paint.
  set_view_background(controller_.Get(), theme_->colour());
  // The bounds come from the client rectangle now; later resizes arrive through WM_SIZE.
  fit_view();

  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view_->get_Settings(&settings))) {
    settings->put_IsStatusBarEnabled(FALSE);
#ifndef OBRIVO_DEV_URL
    settings->put_AreDevToolsEnabled(FALSE);
#endif
  }
  // Resources are served before the navigation below, and their handlers join tokens_ for removal
  // in the destructor.
  serve_resources(view_.Get(), environment_.Get(), ctx_.resources, tokens_);
  install_bridge(view_.Get(), &bridge_, PageSettings{bridge_.origin, admin_password_setting(), last_close_unconfirmed_},
                 tokens_);

  ComPtr<ICoreWebView2> view = view_;
  auto navigating =
      Handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationStartingEventArgs*>::make(IID_ICoreWebView2NavigationStartingEventHandler,
                                                               [this](ICoreWebView2*,
                                                                      ICoreWebView2NavigationStartingEventArgs* args) {
                                                                 return on_navigation_starting(bridge_.origin, args);
                                                               });
  // One token variable serves both events: each value is copied into its remover before the next
  // add overwrites it.
  EventRegistrationToken token{};
  view_->add_NavigationStarting(navigating.Get(), &token);
  tokens_.add([view, token] { view->remove_NavigationStarting(token); });

  // The page opens no other windows.
  auto new_window =
      Handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2NewWindowRequestedEventArgs*>::make(IID_ICoreWebView2NewWindowRequestedEventHandler,
                                                               [](ICoreWebView2*,
                                                                  ICoreWebView2NewWindowRequestedEventArgs* args) {
                                                                 // Marking the request handled without giving a new
                                                                 // view means no window opens.
                                                                 return args->put_Handled(TRUE);
                                                               });
  view_->add_NewWindowRequested(new_window.Get(), &token);
  tokens_.add([view, token] { view->remove_NewWindowRequested(token); });

  const std::wstring url = widen(ctx_.window.url);
  view_->Navigate(url.c_str());
  // Focus goes to the page so it takes keys without a click.
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void MainWindow::fit_view() {
  if (!controller_) return;
  RECT client{};
  GetClientRect(window_, &client);
  controller_->put_Bounds(client);
}

void MainWindow::present() {
  // A minimised window is restored before it is brought forward; the starting copy's
  // AllowSetForegroundWindow is what lets SetForegroundWindow succeed.
  if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  SetForegroundWindow(window_);
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // WM_NCCREATE is the first message carrying the creation parameter, so the pointer is stored
    // here and read for every later message.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // window_ is still null while creation runs, so the messages sent then go to DefWindowProcW.
  if (!self || !self->window_) return DefWindowProcW(window, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // A registered message has no fixed id, so it is compared before the switch.
  if (message == present_message_) {
    present();
    return 0;
  }
  switch (message) {
    case WM_GETMINMAXINFO: limit_size(window_, ctx_.window, reinterpret_cast<MINMAXINFO*>(lparam)); return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // The rectangle the system suggests for the new DPI is applied as given.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: fit_view(); return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      // Until the view covers the client area, the theme's brush paints the background; returning
      // 1 tells the system it is erased.
      FillRect(reinterpret_cast<HDC>(wparam), &client, theme_ ? theme_->brush() : nullptr);
      return 1;
    }
    case WM_SETFOCUS:
      if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    // Returning 0 keeps DefWindowProcW from destroying the window; Closing ends the loop and the
    // destructor destroys it.
    case WM_CLOSE: closing_->request(controller_.Get(), environment_.Get(), view_.Get()); return 0;
    case WM_TIMER:
      // Other timer ids are left alone.
      if (wparam == Closing::kTimer || wparam == Closing::kSettleTimer) closing_->on_timer(wparam);
      return 0;
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace obrivo::win
