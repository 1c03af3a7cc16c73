/*
 * Chooses and starts one of two fall clips, then freezes the animator on request.
 */
#include "mission/EnemyDeath.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

/// The draw whose parity picks the fall.
constexpr int kDraws = 1000;

}  // namespace

void EnemyDeath::start() {
  if (!anim) {
    // Kept in anim because stopanimation() uses the same reference.
    anim = object().componentInChildren<Animator>(true);
  }
  Animator* animator = anim.get();
  if (animator == nullptr) {
    return;
  }
  // The draw is 0 to 999, giving 500 odd and 500 even values.
  const int draw = engine().random().range(0, kDraws);
  animator->Play(draw % 2 == 1 ? kDieForward : kDieBackwards);
}

void EnemyDeath::stopanimation() {
  if (Animator* animator = anim.get()) {
    animator->setEnabled(false);
  }
}

}  // namespace rl
