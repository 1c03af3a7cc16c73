#include "mission/snowman.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace rl {

namespace {

/// How fast it turns to the target: the share of the way per second.
constexpr float kTurnRate = 5;
/// Seconds after blowing up at which it would hide again, were it not removed.
constexpr float kResetDelay = 5;

}  // namespace

void snowman::start() {
  anim = object().componentInChildren<Animator>(true);
}

void snowman::update() {
  const Renderer* figure = object().componentInChildren<Renderer>();
  isVisible = figure != nullptr && figure->isVisible();
  const SceneObject* target = targetObj.get();
  if (target == nullptr) {
    return;
  }
  const Vec3 at = target->transform().position();
  n = glm::length(at - transform().position());
  faceTarget(at);

  Animator* animator = anim.get();
  if (behaviour == kHidden) {
    if (isVisible && n <= seeDistance) {
      behaviour = kIdle;
      if (animator != nullptr) {
        animator->SetBool(kHiddenFlag, false);
      }
    }
  } else if (behaviour == kIdle) {
    if (!isVisible && n > seeDistance) {
      behaviour = kHidden;
      if (animator != nullptr) {
        animator->SetBool(kHiddenFlag, true);
      }
    }
  }
}

void snowman::faceTarget(const Vec3& target) {
  const Vec3 toTarget = target - transform().position();
  if (glm::length(toTarget) < 1e-4f) {
    return;
  }
  const float share = std::min(1.0f, engine().time().deltaTime * kTurnRate);
  const Quat blended = glm::slerp(transform().rotation(), lookRotation(toTarget), share);
  // Only the turn about the vertical: it never leans toward a target above or below it.
  const Vec3 euler = eulerFromQuat(blended);
  transform().setRotation(quatFromEuler(Vec3{0, euler.y, 0}));
}

void snowman::onTriggerEnter(Collider& other) {
  if (behaviour == kHidden || other.object().name() != kVehicleCollider) {
    return;
  }
  object().setActive(false);
  if (!exploderObj.empty()) {
    std::string whyNot;
    if (const SceneObject* original = engine().templates().get(exploderObj, whyNot)) {
      engine().spawn(*original, transform().position(), transform().rotation());
    } else {
      Log::warning("snowman on {}: exploderObj \"{}\" cannot be made: {}", object().name(),
                   exploderObj, whyNot);
    }
  }
  // The hiding would come after the blast; the figure is gone for good before then.
  callLater("reset", kResetDelay);
  engine().destroy(object());
}

void snowman::reset() {
  object().setActive(true);
  behaviour = kHidden;
  if (Animator* animator = anim.get()) {
    animator->SetBool(kHiddenFlag, true);
    animator->Play(kHideState);
  }
}

}  // namespace rl
