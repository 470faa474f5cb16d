// A fresh folder for one test, removed afterwards. Its name holds a
// non-ASCII letter, as a user's profile folder may ("C:\Users\João"), so every
// test that touches files also checks that paths keep their letters.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "paths.hpp"

namespace obrivo::testing {

class TempFolder {
 public:
  TempFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = std::filesystem::temp_directory_path() / path_from_utf8("obrivo-João-" + std::to_string(stamp));
    std::filesystem::create_directories(root_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& root() const { return root_; }
  // A path inside the folder, named in UTF-8.
  std::filesystem::path operator/(std::string_view name) const { return root_ / path_from_utf8(name); }

  // The names in the folder as the system lists them, in UTF-8.
  std::vector<std::string> names(const std::filesystem::path& folder) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.push_back(utf8_of(entry.path().filename()));
    return found;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace obrivo::testing
