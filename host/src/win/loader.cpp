#include "loader.hpp"

#include <filesystem>

#include "text.hpp"

namespace obrivo::win {

namespace {

using GetVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

// The folder of this program's executable.
std::filesystem::path program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
}

// Function pointers from GetProcAddress go through a plain function pointer
// type on their way to their own.
template <typename Function>
Function entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

Result<WebViewLoader> WebViewLoader::load() {
  // Only the copy beside the program, never one found along the search path.
  const std::filesystem::path dll = program_folder() / L"WebView2Loader.dll";
  HMODULE module =
      LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return fail("WebView2Loader.dll is missing beside the program");
  WebViewLoader loader;
  loader.create_ = entry<CreateEnvironment>(module, "CreateCoreWebView2EnvironmentWithOptions");
  auto get_version = entry<GetVersion>(module, "GetAvailableCoreWebView2BrowserVersionString");
  if (!loader.create_ || !get_version) return fail("WebView2Loader.dll lacks its entry points");
  CoString version;
  if (FAILED(get_version(nullptr, version.put())) || version.view().empty())
    return fail("no WebView2 runtime is installed");
  loader.runtime_version_ = std::wstring(version.view());
  return loader;
}

HRESULT WebViewLoader::create_environment(const std::wstring& user_data_folder,
                                          ICoreWebView2EnvironmentOptions* options,
                                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) const {
  return create_(nullptr, user_data_folder.c_str(), options, done);
}

}  // namespace obrivo::win
