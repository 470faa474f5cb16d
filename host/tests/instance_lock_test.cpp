#include "instance_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paths.hpp"
#include "temp_folder.hpp"

namespace obrivo {
namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp / "Ação/data";
  {
    auto first = InstanceLock::acquire(folder);
    ASSERT_TRUE(first) << first.error();
    // The folder keeps its letters: it is found again by its UTF-8 name.
    EXPECT_EQ(temp.names(temp.root()), std::vector<std::string>{"Ação"});
    EXPECT_TRUE(std::filesystem::exists(folder / kLockFileName));

    auto second = InstanceLock::acquire(folder);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();
    EXPECT_NE(second.error().find(utf8_of(folder)), std::string::npos) << second.error();

    auto elsewhere = InstanceLock::acquire(temp / "other");
    EXPECT_TRUE(elsewhere) << elsewhere.error();
  }
  auto again = InstanceLock::acquire(folder);
  EXPECT_TRUE(again) << again.error();
}

TEST(InstanceLock, SaysWhyWhenTheFolderCannotHoldALock) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp / "data";
  std::ofstream(folder) << "a file where the folder should be";
  auto lock = InstanceLock::acquire(folder);
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().find("cannot open"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace obrivo
