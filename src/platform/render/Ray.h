#pragma once

#include "platform/core/Math.h"

namespace rl {

/// A half line in world space; `direction` has unit length.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};

  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rl
