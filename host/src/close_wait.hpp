// Closing the window with changes on their way. The page shows some changes
// at once (a picked status), before its data service has stored them; so the
// close first asks the page to finish every change it has shown, and waits
// for its answer at most kPageSettleLimit. A close that ends without knowing
// its changes were stored (that bound ran out, or the web engine was given up
// while storing) leaves a mark in the data folder; the next start takes the
// mark and tells the page, which tells the user once.
#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

namespace obrivo {

inline constexpr std::chrono::milliseconds kPageSettleLimit{5000};

inline constexpr const char* kUnconfirmedCloseMarkName = "close.unconfirmed";

// Leaves the mark: this close ends without knowing its changes were stored.
void mark_unconfirmed_close(const std::filesystem::path& folder);
// True when the last close left the mark; the mark goes, so it is told once.
bool take_unconfirmed_close_mark(const std::filesystem::path& folder);

// One close's account of what it knows was stored. The backends report what
// happened; this decides when the close goes on and whether the mark is left.
class CloseWait {
 public:
  explicit CloseWait(std::filesystem::path data_folder) : folder_(std::move(data_folder)) {}

  // The page answered: every change it showed is stored, or has failed. True
  // when this comes first: the close goes on.
  bool page_answered();
  // The bound ran out before the page answered, or its answer could not
  // come (the script failed). True when this comes first: the mark is left
  // and the close goes on; an answer after it changes nothing.
  bool page_not_answered();
  // The close gave the web engine up (or never waited for it) before it had
  // stored everything: the mark is left.
  void storage_given_up();

 private:
  enum class Page { Waiting, Answered, NotAnswered };
  void mark();

  std::filesystem::path folder_;
  Page page_ = Page::Waiting;
  bool marked_ = false;
};

}  // namespace obrivo
