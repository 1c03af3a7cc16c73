#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// The player's step sounds, chosen by the surface underfoot: the tag of the object
/// stood on, or the dominant texture layer of the terrain.
class Footsteps : public Component {
 public:
  static constexpr const char* kTypeName = "Footsteps";

  /// Tag of the object the player stands on (written by the walker).
  std::string materialType;
  /// The player stands on the level's terrain (written by the walker).
  bool onTerrain = false;

  template <class V>
  void fields(V& v) {
    v("materialType", materialType);
  }

  /// Plays one step sound (each step of the head bob).
  void FootstepSfx();
};

}  // namespace rl
