/*
 * Words the refusal for a held folder and keeps the closing mark beside the lock file. Then waits
 * for the folder's lock until it is taken, handed over to the running copy, or refused.
 */
#include "instance_lock.hpp"

#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

#include "paths.hpp"

namespace obrivo {

std::string already_running_message(const std::filesystem::path& folder) {
  return "another copy of Obrivo is already running with the data in " + utf8_of(folder) +
         "; two copies would overwrite each other's changes, so this one does not start";
}

// closing_marked checks only that this file exists; the text written is never read back.
void mark_closing(const std::filesystem::path& folder) { std::ofstream(folder / kClosingMarkName) << "closing\n"; }

bool closing_marked(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(folder / kClosingMarkName, ec);
}

void clear_closing_mark(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove(folder / kClosingMarkName, ec);
}

FolderLock wait_for_data_folder(const std::filesystem::path& folder, const LockWaits& waits,
                                const std::function<bool()>& hand_over) {
  FolderLock result;
  // waited counts only the poll intervals slept, not the time spent in acquire. With held 10000
  // and poll 50, the lock is tried 201 times before the refusal.
  for (std::chrono::milliseconds waited{0};; waited += waits.poll) {
    Result<InstanceLock> lock = InstanceLock::acquire(folder);
    if (lock) {
      clear_closing_mark(folder);
      result.lock.emplace(std::move(*lock));
      return result;
    }
    const bool closing = closing_marked(folder);
    if (waited >= (closing ? waits.closing : waits.held)) {
      result.refusal = lock.error();
      return result;
    }
    // A closing copy is never asked to hand over; it is only waited for.
    if (!closing && hand_over && hand_over()) {
      result.handed_over = true;
      return result;
    }
    std::this_thread::sleep_for(waits.poll);
  }
}

}  // namespace obrivo
