#include <windows.h>

#include <system_error>

#include "instance_lock.hpp"
#include "paths.hpp"

namespace obrivo {

namespace {

std::string error_text(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

}  // namespace

Result<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / kLockFileName;
  // Shared for reading and writing: only the byte-range lock decides. Not
  // inherited: the web engine's processes must not keep the lock alive.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail("cannot open " + utf8_of(path) + ": " + error_text(GetLastError()));
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    DWORD cause = GetLastError();
    CloseHandle(file);
    return fail(cause == ERROR_LOCK_VIOLATION ? already_running_message(folder)
                                              : "cannot lock " + utf8_of(path) + ": " + error_text(cause));
  }
  return InstanceLock(file);
}

InstanceLock::~InstanceLock() {
  if (native_ != kNone) CloseHandle(native_);  // closing the handle releases the lock
}

}  // namespace obrivo
