// One running copy per data folder: two copies writing the same local storage
// would overwrite each other's changes.
#pragma once

#include <string>

#include "result.hpp"

namespace obrivo {

class InstanceLock {
 public:
  // Takes the lock file in folder (created if missing); fails, saying why,
  // when another process holds it.
  static Result<InstanceLock> acquire(const std::string& folder);

  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

inline constexpr const char* kLockFileName = "instance.lock";

}  // namespace obrivo
