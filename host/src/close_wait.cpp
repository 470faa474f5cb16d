/*
 * Writes and removes the mark file, and tracks one close: whichever of page_answered or
 * page_not_answered comes first decides, and mark() writes the file at most once.
 */
#include "close_wait.hpp"

#include <fstream>
#include <system_error>

namespace obrivo {

void mark_unconfirmed_close(const std::filesystem::path& folder) {
  std::ofstream(folder / kUnconfirmedCloseMarkName)
      << "the last close ended before its changes were known to be stored\n";
}

bool take_unconfirmed_close_mark(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error_code overload never throws; it returns true only when a mark existed and was
  // removed.
  return std::filesystem::remove(folder / kUnconfirmedCloseMarkName, ec);
}

bool CloseWait::page_answered() {
  if (page_ != Page::Waiting) return false;
  page_ = Page::Answered;
  return true;
}

bool CloseWait::page_not_answered() {
  if (page_ != Page::Waiting) return false;
  page_ = Page::NotAnswered;
  mark();
  return true;
}

void CloseWait::storage_given_up() { mark(); }

void CloseWait::mark() {
  if (marked_) return;
  marked_ = true;
  mark_unconfirmed_close(folder_);
}

}  // namespace obrivo
