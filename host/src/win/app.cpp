#include "app.hpp"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../close_wait.hpp"
#include "../instance_lock.hpp"
#include "closing.hpp"
#include "hand_over.hpp"
#include "loader.hpp"
#include "main_window.hpp"
#include "text.hpp"

namespace obrivo::win {

namespace {

// %LOCALAPPDATA%\com.lunavec.quadrilo: the lock, the theme hint and the web
// view's data (local storage). It must never change between releases.
std::filesystem::path data_folder() {
  PWSTR local = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) folder = local;
  CoTaskMemFree(local);
  return folder / widen(kAppId);
}

// A copy that is closing lets the data folder go once the page and the web
// engine have stored its writes: at most the close's wait for the page and
// its wait for the browser process.
constexpr LockWaits kDataFolderWaits{.closing = kPageSettleLimit + kBrowserExitLimit + std::chrono::seconds(10)};

bool shell_only() {
  const char* value = std::getenv(kShellOnlyVariable);
  return value && std::string(value) == "1";
}

}  // namespace

void report_missing_web_view(HWND owner, const std::string& reason) {
  std::fprintf(stderr, "obrivo: the web view cannot start: %s\n", reason.c_str());
  const std::wstring text =
      L"O Obrivo precisa do Microsoft Edge WebView2 Runtime para abrir a sua janela, e ele não foi encontrado "
      L"neste computador (ou não pôde ser iniciado).\n\n"
      L"Baixe e instale o WebView2 Runtime em https://developer.microsoft.com/microsoft-edge/webview2/ "
      L"e abra o Obrivo de novo.";
  MessageBoxW(owner, text.c_str(), L"Obrivo", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void attach_parent_console() {
  const bool redirected = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
  if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::FILE* ignored = nullptr;
  ignored = std::freopen("CONOUT$", "w", stdout);
  ignored = std::freopen("CONOUT$", "w", stderr);
  (void)ignored;
}

ExitCode run(const AppBuilder& builder, const AppContext& ctx) {
  // The web view's callbacks arrive on this thread, a single-threaded apartment.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw RunError("cannot initialise COM");

  // One copy per data folder: a second copy on the same data would overwrite
  // the first one's changes. A start hands over to the copy running, or waits
  // for one that is closing.
  const std::filesystem::path folder = data_folder();
  FolderLock lock = wait_for_data_folder(folder, kDataFolderWaits, hand_over_to_running_copy);
  if (lock.handed_over) return ExitCode::Ok;
  if (!lock.lock) {
    std::fprintf(stderr, "obrivo: %s\n", lock.refusal.c_str());
    return ExitCode::AlreadyRunning;
  }

  std::optional<WebViewLoader> loader;
  if (!shell_only()) {
    Result<WebViewLoader> loaded = WebViewLoader::load();
    if (!loaded) {
      report_missing_web_view(nullptr, loaded.error());
      return ExitCode::NoWebView;
    }
    loader = *loaded;
  }

  MainWindow window(builder, ctx, folder);
  window.show();
  if (loader) window.start_web_view(*loader);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return window.exit_status();
}

}  // namespace obrivo::win

namespace obrivo {

void prepare_console() { win::attach_parent_console(); }

ExitCode run_application(const AppBuilder& builder, const AppContext& ctx, const RunOptions&) {
  return win::run(builder, ctx);
}

}  // namespace obrivo
