/*
 * Runs a walking cycle from the walker's input and turns it into a camera height and three bob
 * angles. Each frame, update advances timer and, at half speed, rollTimer, then takes sines of
 * both; the height goes through a damper into dampOrg, while the angles are stored undamped. When
 * timer completes a round, takeStep counts the step and passes it on to the footsteps and the
 * weapon pivot.
 */
#include "player/VerticalBob.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "player/BobPhase.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/Ironsights.h"
#include "player/WeaponPivot.h"

namespace rl {

void VerticalBob::start() {
  if (const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>()) {
    // Starting from the stance height keeps the first frames from gliding up or down from the
    // field's default.
    dampOrg = walker->midPos;
  }
}

void VerticalBob::update() {
  const Time& time = engine().time();
  const float sdt = time.smoothDeltaTime;
  // A paused frame keeps the last bob values; sdt is also a divisor below, so it must be above
  // zero.
  if (!(time.timeScale > 0) || !(sdt > 0)) {
    return;
  }
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  if (walker == nullptr) {
    return;
  }
  const float inputX = walker->inputX;
  const float inputY = walker->inputY;
  const bool stepping = walker->moving && walker->grounded;
  if (stepping) {
    if (advanceBobPhase(timer, bobbingSpeed, inputX, inputY, sdt)) {
      takeStep();
    }
    advanceBobPhase(rollTimer, bobbingSpeed * 0.5f, inputX, inputY, sdt);
  } else {
    // Both phases restart together, so the next walk begins at sin(0) = 0, without a jump.
    timer = 0;
    rollTimer = 0;
  }

  float target = walker->midPos;
  if (stepping) {
    const float factor = bobInputFactor(inputX, inputY);
    const float wave = std::sin(timer);
    const float halfWave = std::sin(rollTimer);
    translateChange = wave * bobbingAmount * factor;
    bobPitch = wave * pitchingAmount * factor;
    bobRoll = halfWave * rollingAmount * factor;
    bobYaw = halfWave * yawingAmount;
    // The offset is scaled by frame time: it passes unchanged at sdt 0.01 and is halved at 0.02.
    target += translateChange / sdt * 0.01f;
  } else {
    translateChange = 0;
    bobPitch = 0;
    bobRoll = 0;
    bobYaw = 0;
    // Breathing standing still; riding the swell while swimming.
    const Ironsights* aim = object().component<Ironsights>();
    const auto now = static_cast<float>(time.time);
    if (walker->swimming) {
      target += std::sin(now * 1.65f) * 0.08f * (aim != nullptr ? aim->swimBobAmt : 1.0f);
    } else {
      target += std::sin(now * 1.25f) * 0.015f * (aim != nullptr ? aim->idleBobAmt : 1.0f);
    }
  }
  dampOrg = smoothDamp(dampOrg, target, dampVelocity, walker->camDampSpeed, time.deltaTime);
}

void VerticalBob::takeStep() {
  ++stepCount;
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  // The flag silences only the sound; the step count and the pivot's motion go on.
  if (walker != nullptr && !walker->noClimbingSfx) {
    playStepSound();
  }
  playPivotStepMotion();
}

void VerticalBob::playStepSound() {
  ++stepSounds;
  if (Footsteps* steps = object().component<Footsteps>()) {
    steps->FootstepSfx();
  }
}

void VerticalBob::playPivotStepMotion() {
  WeaponPivot* pivot = weaponPivot();
  if (pivot != nullptr && pivot->isActiveAndEnabled()) {
    pivot->PlayAnim();
  }
}

WeaponPivot* VerticalBob::weaponPivot() const {
  const CameraControl* rig = CameraControl::main(engine());
  SceneObject* weapons = rig ? rig->weaponObj.get() : nullptr;
  return weapons ? weapons->componentInChildren<WeaponPivot>(true) : nullptr;
}

}  // namespace rl
