/*
 * Creates and deletes the folder behind a TempFolder; path_ stays empty when creation fails, which
 * tells the destructor there is nothing to remove.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <system_error>

namespace rl::test {

TempFolder::TempFolder(std::string_view label) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("ridgeline-" + std::string(label) + "-XXXXXX"))
          .string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) {
    return;
  }
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace rl::test
