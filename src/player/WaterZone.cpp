/*
 * Derives the water level from the object's current height.
 */
#include "player/WaterZone.h"

#include "platform/core/Transform.h"

namespace rl {

// The object's rotation and scale don't affect surfaceHeight.
float WaterZone::surfaceY() const {
  return transform().position().y + surfaceHeight;
}

}  // namespace rl
