#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace rl {

/// The active scene: its name, build number (0 the menu, n mission n), the file it came
/// from and its settings block (read by services such as navigation and physics).
class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();
};

}  // namespace rl
