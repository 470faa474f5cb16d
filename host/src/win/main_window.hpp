// The window "main" and everything that lives as long as it: the window, the
// theme watch, the web view's environment, controller and view, the bridge
// and the closing state, with the event handlers that tie them together.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "../app_builder.hpp"
#include "../backend.hpp"
#include "../context.hpp"
#include "bridge.hpp"
#include "closing.hpp"
#include "com.hpp"
#include "loader.hpp"
#include "theme.hpp"

namespace obrivo::win {

class MainWindow {
 public:
  // Creates the window, hidden, in the page's background colour. Throws
  // RunError when the window cannot be created. The builder and the context
  // must outlive the window.
  MainWindow(const AppBuilder& builder, const AppContext& ctx, std::filesystem::path data_folder);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  void show();
  // Creates the web view's environment (web data in the data folder) and its
  // controller, then loads the page. When the runtime fails to start, says
  // so and ends the loop with ExitCode::NoWebView.
  void start_web_view(const WebViewLoader& loader);
  // The process's exit status once the loop has ended.
  ExitCode exit_status() const { return exit_status_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void on_environment(HRESULT result, ICoreWebView2Environment* environment);
  void on_controller(HRESULT result, ICoreWebView2Controller* controller);
  void fit_view();
  void present();

  const AppContext& ctx_;
  std::filesystem::path data_folder_;
  bool last_close_unconfirmed_;
  UINT present_message_;
  HWND window_ = nullptr;
  std::unique_ptr<ThemeWatch> theme_;
  std::unique_ptr<Closing> closing_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  BridgeState bridge_;
  EventTokens tokens_;
  ExitCode exit_status_ = ExitCode::Ok;
};

}  // namespace obrivo::win
