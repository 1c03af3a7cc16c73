#pragma once

#include "platform/core/SceneObject.h"

namespace rl {

/// Physics layer of the player's body.
inline constexpr int kPlayerBodyLayer = 11;
/// Physics layer of a character's hit locations.
inline constexpr int kCharacterHitLayer = 13;

/// Foliage and fences rustle when the player's body or a character's hit location
/// touches them; bullets, shells and thrown things pass in silence.
inline bool rustlesOnContact(const SceneObject& toucher) {
  return toucher.layer() == kPlayerBodyLayer || toucher.layer() == kCharacterHitLayer;
}

}  // namespace rl
