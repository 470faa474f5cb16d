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
  std::string error;
  {
    auto first = InstanceLock::acquire(folder_, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + kLockFileName));

    auto second = InstanceLock::acquire(folder_, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_NE(error.find(folder_), std::string::npos) << error;

    auto elsewhere = InstanceLock::acquire(folder_ + "-other", &error);
    EXPECT_TRUE(elsewhere) << error;
    std::filesystem::remove_all(folder_ + "-other");
  }
  EXPECT_TRUE(InstanceLock::acquire(folder_, &error)) << error;
}

TEST_F(InstanceLockTest, SaysWhyWhenTheFolderCannotHoldALock) {
  std::string error;
  std::filesystem::create_directories(std::filesystem::path(folder_).parent_path());
  {
    std::FILE* f = std::fopen(folder_.c_str(), "w");
    std::fclose(f);
  }  // a file where the folder should be
  EXPECT_FALSE(InstanceLock::acquire(folder_, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace obrivo
