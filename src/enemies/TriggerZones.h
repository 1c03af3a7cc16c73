#pragma once

#include "platform/core/SceneObject.h"

namespace rl {

/// The tag of the player's body, which the level's trigger zones answer to.
inline constexpr const char* kPlayerTag = "Player";

/// The object entering a trigger zone is the player's body.
inline bool isPlayerBody(const SceneObject& entering) {
  return entering.compareTag(kPlayerTag);
}

}  // namespace rl
