/*
 * Takes the data folder's lock as a non-blocking exclusive flock on a descriptor that the
 * InstanceLock then owns. Closing that descriptor in the destructor releases the lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "instance_lock.hpp"
#include "paths.hpp"

namespace obrivo {

Result<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / kLockFileName;
  // Close-on-exec: the web engine's processes must not keep the lock alive.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot open " + utf8_of(path) + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int cause = errno;
    ::close(fd);
    // EWOULDBLOCK means another process holds the lock; any other errno is reported together with
    // the path.
    return fail(cause == EWOULDBLOCK ? already_running_message(folder)
                                     : "cannot lock " + utf8_of(path) + ": " + std::strerror(cause));
  }
  return InstanceLock(fd);
}

InstanceLock::~InstanceLock() {
  // A moved-from lock holds kNone (-1), so only the current owner closes the descriptor.
  if (native_ >= 0) ::close(native_);
}

}  // namespace obrivo
