// One running copy per data folder: two copies writing the same local storage
// would overwrite each other's changes. The lock is a lock file in the folder
// (flock on Linux, LockFileEx on Windows); the system drops it when the
// process ends, however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "result.hpp"

namespace obrivo {

class InstanceLock {
 public:
#ifdef _WIN32
  using Native = void*;  // HANDLE
  static inline const Native kNone = reinterpret_cast<void*>(static_cast<long long>(-1));
#else
  using Native = int;  // file descriptor
  static constexpr Native kNone = -1;
#endif

  // Takes the lock file in folder (created if missing); fails, saying why,
  // when another process holds it.
  static Result<InstanceLock> acquire(const std::filesystem::path& folder);

  InstanceLock(InstanceLock&& other) noexcept : native_(other.native_) { other.native_ = kNone; }
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(Native native) : native_(native) {}
  Native native_ = kNone;
};

inline constexpr const char* kLockFileName = "instance.lock";

// The refusal when another copy holds the folder's lock.
std::string already_running_message(const std::filesystem::path& folder);

// A copy whose window has closed keeps the lock while the web engine stores
// its last writes, which after a burst on a busy machine can take a long
// while. It says so with a mark beside the lock, so that a start meanwhile
// knows to wait for it rather than take it for a copy that goes on running.
// The copy that takes the lock next clears the mark; a mark without a holder
// (the closing copy was killed) means nothing.
inline constexpr const char* kClosingMarkName = "instance.closing";
void mark_closing(const std::filesystem::path& folder);
bool closing_marked(const std::filesystem::path& folder);
void clear_closing_mark(const std::filesystem::path& folder);

// How long a start waits when another copy holds the data folder. One still
// starting may yet be handed over to (its window appears within a few
// seconds); one that is closing (it marked the folder so) lets the folder go
// once its writes are stored, at most its backend's bound on a close.
struct LockWaits {
  std::chrono::milliseconds held{10000};
  std::chrono::milliseconds closing;
  std::chrono::milliseconds poll{50};
};

// What came of a start's wait for the data folder.
struct FolderLock {
  std::optional<InstanceLock> lock;  // taken: this copy opens its window
  bool handed_over = false;          // the running copy shows its window instead
  std::string refusal;               // neither: why this copy does not start
};

// Takes the data folder's lock, clearing a closing mark left behind. While
// another copy holds it, tries the lock again every poll, and hand_over
// (true: the running copy took over) while that copy is not closing: a
// closing copy is waited for, so the user is never left without a window and
// the new one opens with all the closing copy stored. Gives up after
// waits.closing while the folder is marked closing, else after waits.held.
FolderLock wait_for_data_folder(const std::filesystem::path& folder, const LockWaits& waits,
                                const std::function<bool()>& hand_over);

}  // namespace obrivo
