/*
 * Passes addresses and paths to the Windows shell. Each call converts the UTF-8 text to UTF-16 and
 * turns a shell failure into a failed Result that carries the system's message.
 */
#include "opener.hpp"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <system_error>

#include "text.hpp"

namespace obrivo::win {

Result<> open_with_system(const std::string& url) {
  const std::wstring wide = widen(url);
  auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success with a value above 32. Any value of 32 or less is a failure, and
  // the message then comes from the thread's last error.
  if (result <= 32) return fail(std::system_category().message(static_cast<int>(GetLastError())));
  return {};
}

Result<> reveal_in_file_manager(const std::string& path) {
  const std::wstring wide = widen(path);
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return fail("no such file or folder");
  // The path is checked first, so a missing item gets a plain message instead of a shell error.
  // The ID list built here is freed right after use, whether or not the folder opens.
  PIDLIST_ABSOLUTE item = ILCreateFromPathW(wide.c_str());
  if (!item) return fail("cannot name the item to the shell");
  HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
  ILFree(item);
  if (FAILED(shown)) return fail(std::system_category().message(static_cast<int>(shown)));
  return {};
}

}  // namespace obrivo::win
