/*
 * Steps each registered component once per frame, advance() before sample(), so the pose written
 * matches the new time; animators go before animations.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void AnimationSystem::onAfterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime;
  for (Animator* a : animators_) {
    a->advance(dt);
    a->sample();
  }
  for (Animation* a : animations_) {
    a->advance(dt);
    a->sample();
  }
}

void AnimationSystem::removeAnimator(Animator& a) {
  // The lists don't own their entries; erasing one that isn't listed does nothing.
  std::erase(animators_, &a);
}

void AnimationSystem::removeAnimation(Animation& a) {
  std::erase(animations_, &a);
}

}  // namespace rl
