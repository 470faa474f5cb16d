#include "instance_lock.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace obrivo {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        (std::filesystem::temp_directory_path() / ("obrivo-lock-" + std::to_string(::getpid())) / "data").string();
  }
  void TearDown() override { std::filesystem::remove_all(std::filesystem::path(folder_).parent_path()); }
  std::string folder_;
};

TEST_F(InstanceLockTest, OneHolderPerFolderUntilItLetsGo) {
  {
    auto first = InstanceLock::acquire(folder_);
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + kLockFileName));

    auto second = InstanceLock::acquire(folder_);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();
    EXPECT_NE(second.error().find(folder_), std::string::npos) << second.error();

    auto elsewhere = InstanceLock::acquire(folder_ + "-other");
    EXPECT_TRUE(elsewhere) << elsewhere.error();
    std::filesystem::remove_all(folder_ + "-other");
  }
  auto again = InstanceLock::acquire(folder_);
  EXPECT_TRUE(again) << again.error();
}

TEST_F(InstanceLockTest, SaysWhyWhenTheFolderCannotHoldALock) {
  std::filesystem::create_directories(std::filesystem::path(folder_).parent_path());
  {
    std::FILE* f = std::fopen(folder_.c_str(), "w");
    std::fclose(f);
  }  // a file where the folder should be
  auto lock = InstanceLock::acquire(folder_);
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().find("cannot open"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace obrivo
