#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// A medical kit lying in the level (tag "Usable"): the player collects it by looking at
/// it, which heals them and removes the kit. It serves once.
class HealthPickup : public Component {
 public:
  static constexpr const char* kTypeName = "HealthPickup";

  float healthToAdd = 25;

  template <class V>
  void fields(V& v) {
    v("healthToAdd", healthToAdd);
  }

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &HealthPickup::PickUpItemByPath);
  }

  /// Heals the player on `player` (its FPSPlayer) by healthToAdd and removes the kit.
  void PickUpItem(SceneObject& player);
  /// The "PickUpItem" message: the player object named by its path.
  void PickUpItemByPath(std::string playerPath);

  bool used() const { return used_; }

 private:
  bool used_ = false;
};

}  // namespace rl
