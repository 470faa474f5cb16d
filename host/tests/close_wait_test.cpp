/*
 * Tests CloseWait with a table of sequences of page answers, missed deadlines and storage
 * give-ups. For each sequence it checks what each page event returned and whether the
 * unconfirmed-close mark is left in the folder. A second test checks that the next start removes
 * the mark and reports it only once.
 */
#include "close_wait.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace obrivo {
namespace {

enum class Event { Answer, NoAnswer, StorageGivenUp };

TEST(CloseWait, GoesOnOnceAndLeavesTheMarkUnlessThePageAnsweredAndStorageCaughtUp) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<bool> goes_on;  // what each page event returned
    bool marked;
  };
  using enum Event;
  // Each case runs on a fresh temporary folder and a fresh CloseWait, so no mark is carried from
  // one case to the next.
  for (const auto& [name, events, goes_on, marked] : {
           Case{"answered", {Answer}, {true}, false},
           Case{"bound passed", {NoAnswer}, {true}, true},
           Case{"bound passed after the answer", {Answer, NoAnswer}, {true, false}, false},
           Case{"answer after the bound", {NoAnswer, Answer}, {true, false}, true},
           Case{"answered twice", {Answer, Answer}, {true, false}, false},
           Case{"answered, then the engine was given up", {Answer, StorageGivenUp}, {true}, true},
           Case{"the engine given up before any answer", {StorageGivenUp, Answer}, {true}, true},
       }) {
    testing::TempFolder folder;
    CloseWait wait(folder.root());
    std::vector<bool> returned;
    for (Event event : events) {
      switch (event) {
        case Answer: returned.push_back(wait.page_answered()); break;
        case NoAnswer: returned.push_back(wait.page_not_answered()); break;
        // storage_given_up returns nothing, so goes_on lists results only for the page events.
        // That is why some cases have fewer entries than events.
        case StorageGivenUp: wait.storage_given_up(); break;
      }
    }
    EXPECT_EQ(returned, goes_on) << name;
    // The mark remains unless the page answered first and storage was not given up afterwards, as
    // the table's last column lays out case by case.
    EXPECT_EQ(std::filesystem::exists(folder.root() / kUnconfirmedCloseMarkName), marked) << name;
  }
}

TEST(CloseWait, TheNextStartTakesTheMarkOnce) {
  testing::TempFolder folder;
  EXPECT_FALSE(take_unconfirmed_close_mark(folder.root()));
  {
    CloseWait wait(folder.root());
    // The wait's scope ends before the mark is taken, so the check happens after the CloseWait has
    // been destroyed.
    ASSERT_TRUE(wait.page_not_answered());
  }
  EXPECT_TRUE(take_unconfirmed_close_mark(folder.root()));
  // The second call returning false, and the folder ending up empty, show that taking the mark
  // deletes it.
  EXPECT_FALSE(take_unconfirmed_close_mark(folder.root()));
  EXPECT_EQ(folder.names(folder.root()), std::vector<std::string>{});
}

}  // namespace
}  // namespace obrivo
