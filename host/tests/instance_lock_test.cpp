/*
 * Tests InstanceLock, which lets one holder at a time own a data folder's lock file. Also tests
 * wait_for_data_folder, which takes a free folder, hands over to a running holder through a
 * callback, waits for a holder marked as closing, or refuses. Each test works inside a TempFolder,
 * using a non-ASCII folder name. LockWaits gives the bounds each case may wait.
 */
#include "instance_lock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "paths.hpp"
#include "temp_folder.hpp"

namespace obrivo {
namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp / "Ação/data";
  {
    // acquire creates missing parent folders: the accented folder under the temp root did not
    // exist before this call.
    auto first = InstanceLock::acquire(folder);
    ASSERT_TRUE(first) << first.error();
    // The folder keeps its letters: it is found again by its UTF-8 name.
    EXPECT_EQ(temp.names(temp.root()), std::vector<std::string>{"Ação"});
    EXPECT_TRUE(std::filesystem::exists(folder / kLockFileName));

    auto second = InstanceLock::acquire(folder);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();
    // The refusal names the folder in UTF-8, so the user can tell which data folder is taken.
    EXPECT_NE(second.error().find(utf8_of(folder)), std::string::npos) << second.error();

    // A different folder locks independently while the first lock is still held.
    auto elsewhere = InstanceLock::acquire(temp / "other");
    EXPECT_TRUE(elsewhere) << elsewhere.error();
  }
  // Leaving the block destroyed every lock, releasing the folder so it can be acquired again.
  auto again = InstanceLock::acquire(folder);
  EXPECT_TRUE(again) << again.error();
}

TEST(InstanceLock, SaysWhyWhenTheFolderCannotHoldALock) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp / "data";
  // A plain file sits where the folder should be, so the lock file inside it cannot be opened.
  std::ofstream(folder) << "a file where the folder should be";
  auto lock = InstanceLock::acquire(folder);
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().find("cannot open"), std::string::npos) << lock.error();
}

using std::chrono::milliseconds;

// Short waits for the tests: what matters is which bound applies.
constexpr LockWaits kWaits{milliseconds(150), milliseconds(5000), milliseconds(10)};

class DataFolderWait : public ::testing::Test {
 protected:
  // Moves the acquired lock out so the test holds the folder until its variable goes out of scope.
  InstanceLock hold() {
    auto lock = InstanceLock::acquire(folder_);
    EXPECT_TRUE(lock) << lock.error();
    return std::move(*lock);
  }
  testing::TempFolder temp_;
  std::filesystem::path folder_ = temp_ / "Ação/data";
  // Counts hand-over callback calls, to check whether and how often wait_for_data_folder tries
  // one.
  int hand_over_tries_ = 0;
};

TEST_F(DataFolderWait, AFreeFolderIsTakenAtOnceAndALeftoverClosingMarkGoes) {
  std::filesystem::create_directories(folder_);
  // A closing mark with no lock holder is a leftover: the free folder is taken at once, the
  // callback is never called and the mark is removed.
  mark_closing(folder_);  // a closing copy that was killed
  FolderLock got = wait_for_data_folder(folder_, kWaits, [&] {
    ++hand_over_tries_;
    return true;
  });
  EXPECT_TRUE(got.lock);
  EXPECT_FALSE(got.handed_over);
  EXPECT_EQ(hand_over_tries_, 0);
  EXPECT_FALSE(closing_marked(folder_));
}

TEST_F(DataFolderWait, HandsOverToACopyThatRuns) {
  InstanceLock running = hold();
  // The callback succeeds only on its third call, so the wait keeps retrying while the folder is
  // held and stops at the first accepted hand-over without taking the lock.
  FolderLock got = wait_for_data_folder(folder_, kWaits, [&] { return ++hand_over_tries_ == 3; });
  EXPECT_FALSE(got.lock);
  EXPECT_TRUE(got.handed_over);
  EXPECT_EQ(hand_over_tries_, 3);
}

TEST_F(DataFolderWait, RefusesWhenTheHoldingCopyCannotBeReached) {
  InstanceLock running = hold();
  const auto start = std::chrono::steady_clock::now();
  FolderLock got = wait_for_data_folder(folder_, kWaits, [&] {
    ++hand_over_tries_;
    return false;
  });
  EXPECT_FALSE(got.lock);
  EXPECT_FALSE(got.handed_over);
  EXPECT_NE(got.refusal.find("already running"), std::string::npos) << got.refusal;
  // With every hand-over failing, the refusal comes only after the held bound has passed, and the
  // callback is retried more than once meanwhile.
  EXPECT_GE(std::chrono::steady_clock::now() - start, kWaits.held);
  EXPECT_GT(hand_over_tries_, 1);
}

TEST_F(DataFolderWait, WaitsForAClosingCopyInsteadOfHandingOverToIt) {
  // Held in an optional so the other thread can release the lock with reset() while the wait runs.
  std::optional<InstanceLock> closing = hold();
  mark_closing(folder_);
  // The closing copy stores its writes for longer than a running copy is
  // waited for, then ends.
  std::thread ends([&] {
    // Sleeping three times the held bound outlasts the wait a running holder gets, so success here
    // shows a closing holder is waited for under a different bound.
    std::this_thread::sleep_for(3 * kWaits.held);
    closing.reset();
  });
  FolderLock got = wait_for_data_folder(folder_, kWaits, [&] {
    ++hand_over_tries_;
    return true;
  });
  ends.join();
  EXPECT_TRUE(got.lock) << got.refusal;
  // A holder marked closing is never asked to hand over; the wait polls until the lock frees and
  // then clears the mark.
  EXPECT_EQ(hand_over_tries_, 0);
  EXPECT_FALSE(closing_marked(folder_));
}

TEST_F(DataFolderWait, AClosingCopyIsWaitedForOnlySoLong) {
  InstanceLock closing = hold();
  mark_closing(folder_);
  // Bounds of 10, 100 and 10 ms keep this wait short; an empty callback is passed because no
  // hand-over is expected.
  FolderLock got = wait_for_data_folder(folder_, {milliseconds(10), milliseconds(100), milliseconds(10)}, {});
  EXPECT_FALSE(got.lock);
  EXPECT_FALSE(got.handed_over);
  EXPECT_NE(got.refusal.find("already running"), std::string::npos) << got.refusal;
  EXPECT_TRUE(closing_marked(folder_));  // the closing copy's, still
}

}  // namespace
}  // namespace obrivo
