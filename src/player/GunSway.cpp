/*
 * Each frame this measures how far the parent view has turned from smoothed copies of its yaw and
 * pitch, and turns that lag into offsets on Ironsights and a tilt of the holder. A closely
 * following pair of copies drives the offsets, a slower pair the tilt. Limits and rates are picked
 * first from running and aiming, then the lags are read, and the copies advance last.
 */
#include "player/GunSway.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/VerticalBob.h"
#include "player/WeaponBehavior.h"

namespace rl {

namespace {

/// Yaw and pitch of a rotation in degrees (pitch positive looking up).
Vec2 viewAngles(const Quat& rotation) {
  // Yaw lies within -180 to 180, so callers compare it through deltaAngle. The clamp keeps a
  // rounding error just past 1 from making asin return NaN.
  const Vec3 f = rotation * kForward;
  return Vec2(glm::degrees(std::atan2(f.x, f.z)),
              glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))));
}

}  // namespace

void GunSway::start() {
  sprintBobYawAmount = std::clamp(sprintBobYawAmount, 0.0f, 1.0f);
  sprintBobRollAmount = std::clamp(sprintBobRollAmount, 0.0f, 1.0f);
  // Starting values only: update moves both towards its own targets at 60 per second, so a yaw of
  // 16 reaches -16 in about 0.53 s.
  gunBobRoll *= walkBobRollAmount;
  gunBobYaw *= walkBobYawAmount;
  swayAmountDefault = swayAmount;
}

void GunSway::onEnable() {
  // Back from third person the view may have turned far: start the lag from here.
  referenced_ = false;
}

void GunSway::update() {
  const Time& time = engine().time();
  const float dt = time.deltaTime;
  // A paused frame keeps the last pose; dt is also a divisor below.
  if (!(time.timeScale > 0) || !(dt > 0)) {
    return;
  }
  const CameraControl* rig = object().componentInParent<CameraControl>();
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  Ironsights* aim = player != nullptr ? player->component<Ironsights>() : nullptr;
  const FPSRigidBodyWalker* walker =
      player != nullptr ? player->component<FPSRigidBodyWalker>() : nullptr;
  const InputControl* input = player != nullptr ? player->component<InputControl>() : nullptr;
  const VerticalBob* stepBob = player != nullptr ? player->component<VerticalBob>() : nullptr;
  const PlayerWeapons* weapons = object().component<PlayerWeapons>();
  const WeaponBehavior* weapon = weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr;

  const bool aiming = aim != nullptr && aim->aimed;
  const float sway = swayAmount * (aiming ? 0.5f : 1.0f);
  const float unzoomed = weapon != nullptr ? weapon->swayAmountUnzoomed : 1.0f;
  const float zoomed = weapon != nullptr ? weapon->swayAmountZoomed : 1.0f;
  float rollSpeed = 0;
  // A missing walker counts as not running.
  if (walker == nullptr || !walker->canRun) {
    gunBobYaw = moveTowards(gunBobYaw, -16 * walkBobYawAmount, 60 * dt);
    gunBobRoll = moveTowards(gunBobRoll, 15 * walkBobRollAmount, 60 * dt);
    if (aiming && weapon != nullptr && Ironsights::isGun(*weapon) && !aim->reloading) {
      swingAmt = sway * 0.025f * zoomed;
      swingSpeed = sway * 0.0001f * zoomed;
      rollSpeed = rollSwayAmount * 0.075f * zoomed;
    } else {
      swingAmt = sway * 0.035f * unzoomed;
      swingSpeed = sway * 0.00015f * unzoomed;
      rollSpeed = rollSwayAmount * 0.025f * unzoomed;
    }
  } else {
    swingAmt = sway * 0.02f * unzoomed;
    swingSpeed = sway * 0.000025f * unzoomed;
    gunBobYaw = moveTowards(gunBobYaw, 12 * sprintBobYawAmount, 60 * dt);
    gunBobRoll = moveTowards(gunBobRoll, 15 * sprintBobRollAmount, 60 * dt);
  }

  // The view the holder hangs from.
  const Transform* view = transform().parent();
  // Read from the parent, since the holder's own rotation is written below and would feed back
  // into the lag.
  const Vec2 angles = viewAngles(view != nullptr ? view->rotation() : kIdentity);
  // With copies equal to the view and no leftover velocity, the first frame has zero lag.
  if (!referenced_) {
    lastYaw_ = turnYaw_ = angles.x;
    lastPitch_ = turnPitch_ = angles.y;
    lastYawVelocity_ = lastPitchVelocity_ = turnYawVelocity_ = turnPitchVelocity_ = 0;
    referenced_ = true;
  }

  // Right after the rig moved the player the view jumps: the lag waits it out.
  const auto now = static_cast<float>(time.time);
  // Until this passes, side and raise keep their last values while the copies go on catching up.
  const bool settled = rig == nullptr || now >= rig->movingTime + 0.2f * time.timeScale;
  if (aim != nullptr && settled) {
    float sideAmt = 0;
    float raiseAmt = 0;
    if (dzAiming) {
      sideAmt = input != nullptr ? input->lookX * -0.002f : 0;
      raiseAmt = input != nullptr ? input->lookY * -0.002f : 0;
    } else {
      // Dividing by dt turns the lag into a rate. With swingSpeed 0.00015, a 2 degree lag at dt
      // 0.02 gives -0.015, inside a swingAmt of 0.035.
      sideAmt = -deltaAngle(lastYaw_, angles.x) * swingSpeed / dt;
      raiseAmt = -deltaAngle(lastPitch_, angles.y) * swingSpeed / dt;
    }
    aim->side = std::clamp(sideAmt, -swingAmt, swingAmt);
    aim->raise = std::clamp(raiseAmt, -swingAmt, swingAmt);
  }

  // The holder rolls into turns and dips against pitching (its pitch is positive nose
  // down), and turns and rolls with the step.
  const float t = std::clamp(5 * dt, 0.0f, 1.0f);
  // With rollSpeed 0.075, a 10 degree lag asks for -2.25 degrees of roll. While running rollSpeed
  // is 0, so the tilt eases out.
  const float rollTarget = deltaAngle(turnYaw_, angles.x) * rollSpeed * -3;
  const float pitchTarget = -deltaAngle(turnPitch_, angles.y) * rollSpeed * -3;
  // t reaches 1 at a 0.2 s frame; the clamp stops longer ones from overshooting.
  roll_ += (rollTarget - roll_) * t;
  pitch_ += (pitchTarget - pitch_) * t;
  const float stepYaw = stepBob != nullptr ? stepBob->bobYaw * gunBobYaw : 0;
  const float stepRoll = stepBob != nullptr ? stepBob->bobRoll * gunBobRoll : 0;
  // Step roll is added only here, so the easing of roll_ never absorbs it.
  transform().setLocalRotation(quatFromEuler(Vec3(pitch_, stepYaw, roll_ + stepRoll)));

  // Advanced after use: stepping the copies earlier would shrink the lag before it was measured.
  lastYaw_ = smoothDampAngle(lastYaw_, angles.x, lastYawVelocity_, dampSpeed, dt);
  lastPitch_ = smoothDampAngle(lastPitch_, angles.y, lastPitchVelocity_, dampSpeed, dt);
  turnYaw_ = smoothDampAngle(turnYaw_, angles.x, turnYawVelocity_, 0.075f, dt);
  turnPitch_ = smoothDampAngle(turnPitch_, angles.y, turnPitchVelocity_, 0.075f, dt);
}

}  // namespace rl
