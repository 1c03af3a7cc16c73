/*
 * Bobs an object through two halves, each naming the other as its tween's end call; without the
 * tween service the chain stops.
 */
#include "mission/MovePointout.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Tweens.h"

namespace rl {

namespace {

/// Metres of one half of the bob, and its seconds.
constexpr float kBobHeight = 5;
constexpr float kHalfTime = 0.25f;

}  // namespace

void MovePointout::uptodown() {
  half(-kBobHeight, "downtoup");
}

void MovePointout::downtoup() {
  half(kBobHeight, "uptodown");
}

void MovePointout::half(float change, const char* then) {
  // Read afresh for each half, so the bob goes on from the object's current height: from 12 down
  // to 7, then back to 12.
  from_value = transform().position().y;
  to_value = from_value + change;
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->valueTo(object(), from_value, to_value, kHalfTime, "updatefunction", then);
  }
}

void MovePointout::updatefunction(float v) {
  Vec3 position = transform().position();
  position.y = v;
  transform().setPosition(position);
}

}  // namespace rl
