#pragma once

#include <string>

#include "platform/core/Json.h"

namespace rl {

/// The active scene: its name, build number (0 the menu, n mission n), the file it came
/// from and its settings block (read by services such as navigation and physics).
class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  std::string file;
  Json settings = Json::object();
};

}  // namespace rl
