/*
 * Poses and places the player's body model after the frame's updates. lateUpdate reads the walker
 * and the main camera, has choosePose turn the movement state into a set of targets, and eases the
 * stored offsets toward them. Only then does place write the model's transform from those offsets,
 * and playPose drive the clips on the body and its shadow copy. switchMode runs just when the view
 * changes between first and third person, since it walks through all renderers of the meshes.
 */
#include "player/VisibleBody.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/SmoothMouseLook.h"

namespace rl {

namespace {

/// Inputs below this count as none.
constexpr float kInputPresent = 0.1f;
/// A smoothed view turn beyond this (degrees per frame) steps the idle body round.
constexpr float kTurnSteps = 0.4f;
/// The model's forward offset while prone or dead: out of the view.
constexpr float kLyingForward = -1.75f;
/// The yaw offset's speed in the airborne and sidestep cases (degrees per second).
constexpr float kQuickYawRate = 220;

// Fraction of the remaining gap to close this frame: rate 7 at 0.02 s gives 0.14. The clamp stops
// a long frame from overshooting the target.
float easeFactor(float rate, float smoothDelta) {
  return std::clamp(rate * smoothDelta, 0.0f, 1.0f);
}

/// Yaw of a direction on the ground, degrees.
float yawOf(const Vec3& forward) {
  // Zero points along +z and +90 along +x, hence x before z in atan2.
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void VisibleBody::start() {
  modelUpAmt = modelUpFP;
  // Seeds the damped position at the player, so the model doesn't slide in from the world origin.
  position_ = transform().position() - kUp * modelUpAmt;
}

void VisibleBody::lateUpdate() {
  const Time& time = engine().time();
  const float sdt = time.smoothDeltaTime;
  if (!(time.timeScale > 0) || !(sdt > 0)) {
    return;
  }
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  if (walker == nullptr) {
    return;
  }
  const CameraControl* rig = nullptr;
  const SmoothMouseLook* look = nullptr;
  if (Camera* main = Camera::main(engine())) {
    rig = main->object().component<CameraControl>();
    look = main->object().component<SmoothMouseLook>();
  }
  const bool thirdPersonView = rig != nullptr && rig->thirdPersonActive;
  // modeKnown_ forces the first call, because thirdPerson starts as false and would otherwise
  // match a first-person start, leaving the renderers unset.
  if (!modeKnown_ || thirdPersonView != thirdPerson) {
    switchMode(thirdPersonView);
  }

  turnAmt += ((look != nullptr ? look->horizontalTurn : 0) - turnAmt) * easeFactor(10, sdt);
  const Pose pose = choosePose(*walker, object().component<FPSPlayer>(), thirdPersonView, sdt);

  // The offsets ease toward the pose; the yaw offset turns at its own pace.
  modelForwardAmt += (pose.forwardTarget - modelForwardAmt) * easeFactor(7, sdt);
  modelRightMod += (pose.rightTarget - modelRightMod) * easeFactor(7, sdt);
  modelPitchAmt += (pose.pitchTarget - modelPitchAmt) * easeFactor(7, sdt);
  // The height is not eased here; place damps the whole position, which softens a change of
  // stance.
  modelUpAmt = pose.upTarget;
  // A rate per second wins when it is set: 220 at 0.02 s allows 4.4 degrees this frame.
  const float yawStep =
      pose.yawPerSecond > 0 ? pose.yawPerSecond * time.deltaTime : pose.yawPerFrame;
  rotAngleAmt = moveTowards(rotAngleAmt, pose.yawTarget, yawStep);

  place(*walker, rig, thirdPersonView, time.deltaTime, sdt);
  playPose(pose);
}

VisibleBody::Pose VisibleBody::choosePose(const FPSRigidBodyWalker& walker, const FPSPlayer* player,
                                          bool thirdPersonView, float /*smoothDelta*/) const {
  // Without a player component the body counts as alive and not aiming.
  const bool aiming = player != nullptr && player->zoomed;
  const bool dead = player != nullptr && player->hitPoints <= 0;
  const float inputX = walker.inputX;
  const float inputY = walker.inputY;
  const bool sideways = std::abs(inputX) > kInputPresent;
  const bool along = std::abs(inputY) > kInputPresent;
  // Also flips the slant angle below: right with backward input gives 40 * 1 * -1 = -40 degrees.
  // No input along counts as forward.
  const float direction = inputY < -kInputPresent ? -1.0f : 1.0f;
  const float speedMax = std::max(std::abs(inputX), std::abs(inputY)) * (aiming ? 0.67f : 1.0f);
  const bool crouched = walker.crouched;

  Pose pose;
  pose.pitchTarget = modelPitch;
  // Crouching is tested first, so it wins over swimming.
  pose.forwardTarget = crouched          ? modelForwardCrouch
                       : walker.swimming ? modelForwardSwimming
                                         : modelForward;
  if (thirdPersonView) {
    pose.upTarget = crouched ? modelUpCrouch : modelUp;
  } else {
    pose.upTarget = crouched ? modelUpCrouchFP : modelUpFP;
  }

  // Must come before the airborne test, so that a body dying in mid-air still lies down. The pose
  // has no clip, which makes playPose leave the animations alone, and the yaw target is the
  // current yaw, so the model stops turning.
  if (walker.prone || dead) {
    pose.forwardTarget = kLyingForward;
    pose.yawTarget = rotAngleAmt;
    return pose;
  }
  if (!walker.grounded || walker.belowWater || walker.swimming) {
    pose.anim = "jump";
    pose.speed = 0.3f;
    pose.fade = 0.2f;
    pose.yawTarget = jumpAngle;
    pose.yawPerSecond = kQuickYawRate;
    return pose;
  }
  // Standing still, the view may turn away from the feet. A small eased turn keeps the idle clip
  // at its own speed; at 0.6 degrees per frame the body steps right, at -0.6 left.
  if (!sideways && !along) {
    pose.fade = 0.4f;
    pose.yawTarget = crouched ? crouchAngle : idleAngle;
    pose.rightTarget = crouched ? crouchRight : idleRight;
    pose.yawPerFrame = 1;
    if (std::abs(turnAmt) < kTurnSteps) {
      pose.anim = crouched ? "crouchidle" : "idle2";
      pose.clipSpeed = true;
    } else {
      const bool right = turnAmt > 0;
      if (crouched) {
        pose.anim = right ? "crouchstraferight" : "crouchstrafeleft";
      } else {
        pose.anim = right ? "straferight" : "strafeleft";
      }
      pose.speed = crouched ? 0.7f : 1.0f;
    }
    return pose;
  }
  if (sideways && !along) {
    const bool right = inputX > 0;
    if (crouched) {
      pose.anim = right ? "crouchstraferight" : "crouchstrafeleft";
    } else {
      pose.anim = right ? "straferight" : "strafeleft";
    }
    // Full input gives 1.27, or 2.54 while sprinting; aiming has already cut speedMax to 0.67 of
    // the input.
    pose.speed = speedMax * 1.27f * (walker.sprintActive ? 2.0f : 1.0f);
    pose.fade = 0.3f;
    pose.yawTarget = 0;
    pose.yawPerSecond = kQuickYawRate;
    return pose;
  }
  // Forward or backward, perhaps at a slant: the body turns into the slant.
  pose.yawTarget = sideways ? strafeAngle * (inputX > 0 ? 1.0f : -1.0f) * direction : 0;
  // Backward movement uses the same clips with a negative speed: a full backward sprint gives 1 *
  // 2 * -1 = -2. The crouched walk ignores how far the input is pushed.
  if (crouched) {
    pose.anim = "crouchwalk";
    pose.speed = crouchWalkAnimSpeed * direction;
    pose.fade = 0.3f;
  } else if (walker.sprintActive) {
    pose.anim = "run";
    pose.speed = speedMax * sprintAnimSpeed * direction;
    pose.pitchTarget = modelPitchRun;
    // Replaces the height chosen above, in either view.
    pose.upTarget = modelUpRun;
    pose.syncShadow = true;
  } else {
    pose.anim = "walk";
    pose.speed = speedMax * walkAnimSpeed * direction;
    pose.syncShadow = true;
  }
  return pose;
}

void VisibleBody::switchMode(bool thirdPersonView) {
  modeKnown_ = true;
  thirdPerson = thirdPersonView;
  // The same full-body mesh serves both views: it is drawn in third person and reduced to its
  // shadow in first person, where the legs mesh is drawn instead.
  setShadowsOnly(shadowSkinnedMesh.get(), !thirdPersonView);
  setShadowsOnly(weaponMesh.get(), !thirdPersonView);
  setShown(fpSkinnedMesh.get(), !thirdPersonView);
  setShown(accMesh.get(), thirdPersonView);
  if (SceneObject* holder = shadowSkinnedMesh.get()) {
    holder->transform().setLocalPosition(thirdPersonView ? tpMeshPos : fpShadowMeshPos);
    holder->transform().setLocalScale(Vec3(thirdPersonView ? tpMeshScale : 1.0f));
  }
}

void VisibleBody::place(const FPSRigidBodyWalker& walker, const CameraControl* rig,
                        bool thirdPersonView, float deltaTime, float smoothDelta) {
  SceneObject* model = objectWithAnims.get();
  if (model == nullptr) {
    return;
  }
  const Transform& player = transform();
  const Vec3 target = player.position() - kUp * modelUpAmt;
  // Using the rig's smoothing time keeps the body in step with the camera; smoothTime stands in
  // when there is no rig.
  position_ = smoothDamp(position_, target, velocity_,
                         rig != nullptr ? rig->lerpSpeedAmt : smoothTime, deltaTime);
  Vec3 forward = player.forward();
  // Flattened so that looking up or down doesn't tilt or shift the body. A view straight up or
  // down leaves almost no length to normalize, so the world's forward is used.
  forward.y = 0;
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : kForward;
  // Forward turned a quarter round: (0, 0, 1) gives (1, 0, 0).
  const Vec3 right{forward.z, 0, -forward.x};
  Transform& body = model->transform();
  // The offsets are added after the damping and never stored in position_, so they can't build up
  // from frame to frame.
  body.setPosition(position_ + forward * modelForwardAmt + right * modelRightMod);

  const Quat rotation = quatFromEuler({modelPitchAmt, yawOf(forward) + rotAngleAmt, 0});
  if (thirdPersonView) {
    // Third person trails the turn; first person follows it at once.
    body.setRotation(glm::slerp(body.rotation(), rotation, easeFactor(slerpSpeed, deltaTime)));
  } else {
    body.setRotation(rotation);
  }
  const float scaleTarget = walker.crouched ? modelCrouchScale : modelStandScale;
  // One axis stands for all three, as the scale is written uniformly below.
  const float scale = body.localScale().x;
  body.setLocalScale(Vec3(scale + (scaleTarget - scale) * easeFactor(5, smoothDelta)));
}

void VisibleBody::playPose(const Pose& pose) {
  // An empty name is recorded too, while animSpeed keeps its last value.
  currentAnim = pose.anim;
  if (pose.anim.empty()) {
    return;
  }
  animSpeed = pose.speed;
  Animation* body = objectWithAnims ? objectWithAnims->component<Animation>() : nullptr;
  Animation* shadow = AnimationComponentShadow.get();
  for (Animation* anim : {body, shadow}) {
    if (anim == nullptr) {
      continue;
    }
    anim->CrossFade(pose.anim, pose.fade);
    // Clips that keep their own speed are never written to here, so they run at whatever speed
    // their state holds.
    if (!pose.clipSpeed) {
      if (AnimationState* state = anim->state(pose.anim)) {
        state->speed = pose.speed;
      }
    }
  }
  // The shadow copy takes the body's place in the clip as a fraction of its length, so the legs
  // and their shadow stay in stride. If both are the same player there is nothing to copy.
  if (pose.syncShadow && body != nullptr && shadow != nullptr && shadow != body) {
    if (AnimationState* state = shadow->state(pose.anim)) {
      state->setNormalizedTime(body->normalizedTime(pose.anim));
    }
  }
}

// Leaving shadows-only sets the mode to On, whatever mode a renderer had before.
void VisibleBody::setShadowsOnly(SceneObject* holder, bool shadowsOnly) {
  if (holder == nullptr) {
    return;
  }
  for (Renderer* renderer : holder->componentsInChildren<Renderer>(true)) {
    renderer->shadowCastingMode =
        shadowsOnly ? ShadowCastingMode::ShadowsOnly : ShadowCastingMode::On;
  }
}

// Switches the renderers off altogether, so a hidden mesh casts no shadow either, unlike with
// setShadowsOnly.
void VisibleBody::setShown(SceneObject* holder, bool shown) {
  if (holder == nullptr) {
    return;
  }
  for (Renderer* renderer : holder->componentsInChildren<Renderer>(true)) {
    renderer->setEnabled(shown);
  }
}

}  // namespace rl
