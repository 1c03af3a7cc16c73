#pragma once

#include "platform/core/SceneObject.h"
#include "state/GameLayers.h"

namespace rl {

inline constexpr int kPlayerBodyLayer = GameLayers::kPlayerBody;
inline constexpr int kCharacterHitLayer = GameLayers::kCharacterHit;

/// Foliage and fences rustle when the player's body or a character's hit location
/// touches them; bullets, shells and thrown things pass in silence.
inline bool rustlesOnContact(const SceneObject& toucher) {
  return toucher.layer() == kPlayerBodyLayer || toucher.layer() == kCharacterHitLayer;
}

}  // namespace rl
