#pragma once

#include <filesystem>
#include <string_view>

namespace rl::test {

/// A fresh folder of its own under the system's temporary directory, removed with
/// everything in it when the test is done.
class TempFolder {
 public:
  /// `label` goes into the folder's name, so a leftover folder says which test made it.
  explicit TempFolder(std::string_view label = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// A path inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace rl::test
