// The WebView2 loader shipped beside the program (WebView2Loader.dll): the
// SDK's static loader links only with MSVC, so its entry points are looked up
// at run time. It finds the system's WebView2 runtime.
#pragma once

#include <windows.h>

#include <string>

#include "../result.hpp"
#include "com.hpp"

namespace obrivo::win {

class WebViewLoader {
 public:
  // Fails, saying why, when the loader is not beside the program or no
  // WebView2 runtime is installed.
  static Result<WebViewLoader> load();

  HRESULT create_environment(const std::wstring& user_data_folder, ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) const;
  const std::wstring& runtime_version() const { return runtime_version_; }

 private:
  using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                     ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
  CreateEnvironment create_ = nullptr;
  std::wstring runtime_version_;
};

}  // namespace obrivo::win
