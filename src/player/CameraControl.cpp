/*
 * Places the player's camera each frame, in first or third person, and works out the dip of the
 * gun on landing. lateUpdate() reads the camera toggle, smooths followPoint_ towards the body,
 * then lets one of the two place methods set the transform. Entering third person happens at once;
 * leaving it sets tpSwitching, and the view changes only when the camera has been pulled in to the
 * head. tpState then tells placeFirstPerson() to do its one-time restore. orbitX and orbitY carry
 * the view direction across both changes.
 */
#include "player/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/GunSway.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/VerticalBob.h"

namespace rl {

namespace {

/// After a scripted move of the player the camera neither smooths nor dips for this long.
constexpr float kScriptedMoveCalm = 0.75f;
/// Frames of a quick tap of the camera-toggle control.
constexpr float kTapFrames = 30;
/// Holding the camera-toggle control this long orbits the third-person camera.
constexpr float kOrbitHold = 0.2f;
/// The camera levels out this fast while a level settles after loading.
constexpr float kLevelLoadReturnSpeed = 32;
/// Fallings shorter than this do not count as being airborne.
constexpr float kAirborneDrop = 1.25f;

/// Rotation for a yaw and a pitch (degrees, positive looks up).
Quat orbitRotation(float yaw, float pitch) {
  // The pitch is applied first and the yaw then turns about the world's up axis, so the orbit
  // never gains any roll.
  return glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(pitch), -kRight);
}

}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
  // At most one turn is taken off: 370 becomes 10 before the limits apply. std::clamp needs its
  // upper bound not below its lower one, so if max is less than min the result is min.
  if (angle < -360) {
    angle += 360;
  }
  if (angle > 360) {
    angle -= 360;
  }
  return std::clamp(angle, min, std::max(min, max));
}

// Returns a correction to add to currentDistance: 0 when the way is clear, negative when something
// blocks it. With currentDistance 3, a hit at 2 and no padding, the result is -1.
float CameraControl::AdjustLineOfSight(const Vec3& target, const Vec3& direction) {
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr || !(currentDistance > 0) || glm::length(direction) < 1e-6f) {
    return 0;
  }
  const auto hit = physics->sphereCast(target, sphereSizeTpCol, direction, currentDistance,
                                       static_cast<uint32_t>(clipMask), QueryTriggers::Ignore);
  if (!hit) {
    return 0;
  }
  return hit->distance - currentDistance + rayTestPadding;
}

// Looked up afresh each frame, so components may come and go. Any of these pointers can be null,
// and the methods that take Parts must check the ones they use.
CameraControl::Parts CameraControl::findParts() const {
  Parts parts;
  parts.look = object().component<SmoothMouseLook>();
  parts.animation = object().component<Animation>();
  if (SceneObject* player = playerObj.get()) {
    parts.walker = player->component<FPSRigidBodyWalker>();
    parts.ironsights = player->component<Ironsights>();
    parts.player = player->component<FPSPlayer>();
    parts.input = player->component<InputControl>();
    parts.verticalBob = player->component<VerticalBob>();
  }
  return parts;
}

// Dereferences playerObj, so callers check it first.
Vec3 CameraControl::followTargetPosition() const {
  // The body moves on physics steps; the camera follows where it is drawn between them.
  if (const FPSRigidBodyWalker* walker = playerObj->component<FPSRigidBodyWalker>()) {
    return walker->interpolatedPosition();
  }
  return playerObj->transform().position();
}

void CameraControl::start() {
  if (playerObj) {
    followPoint_ = followTargetPosition();
  }
  zoomDistance = maxZoom * 0.5f;
  offsetAmt = Vec2(0, fpZoomHeadHeight);
}

void CameraControl::lateUpdate() {
  const Time& time = engine().time();
  const float dt = time.deltaTime;
  const float sdt = time.smoothDeltaTime;
  const auto now = static_cast<float>(time.time);
  // The negated comparisons also reject NaN. placeThirdPerson() divides by timeScale and relies on
  // this check; while time stands still the camera stays put.
  if (!(time.timeScale > 0) || !(dt > 0) || !(sdt > 0) || !(now > 0) || !playerObj) {
    return;
  }
  const Parts parts = findParts();
  // Without the walker there is no body to follow: the camera stays where the scene put it.
  if (parts.walker == nullptr) {
    return;
  }

  if (allowThirdPerson) {
    readCameraToggle(parts, now, dt);
  }
  // Cleared when no clip plays; otherwise the last amounts of a finished clip would go on turning
  // the tilt every frame.
  if (parts.animation == nullptr || !parts.animation->isPlaying()) {
    CameraYawAmt = 0;
    CameraPitchAmt = 0;
    CameraRollAmt = 0;
  }

  // The follow point: the body (shifted by leaning in first person), lightly smoothed.
  Vec3 target = followTargetPosition();
  if (!thirdPersonActive && parts.walker != nullptr) {
    target += playerObj->transform().right() * parts.walker->leanPos;
  }
  // lerpSpeedAmt is the smoothing time. It is 0 on the first frame so the camera does not glide in
  // from an old point, then grows by at most dt a frame, reaching a value of 0.1 after 0.1
  // seconds.
  if (now < movingTime + kScriptedMoveCalm || !placed_) {
    lerpSpeedAmt = 0;
  } else {
    // Riding something (the player under another object) the camera keeps up tightly.
    const bool inPlace = playerObj->transform().parent() == nullptr;
    lerpSpeedAmt = moveTowards(lerpSpeedAmt, inPlace ? camSmoothSpeed : 0.01f, dt);
  }
  followPoint_ = smoothDamp(followPoint_, target, followVelocity_, lerpSpeedAmt, dt);
  placed_ = true;

  if (thirdPersonActive) {
    placeThirdPerson(parts, dt, sdt, time.timeScale);
  } else {
    placeFirstPerson(parts, dt);
  }
  updateLandingDip(parts, now, dt);
}

void CameraControl::readCameraToggle(const Parts& parts, float now, float deltaTime) {
  if (parts.input == nullptr) {
    return;
  }
  const bool held = parts.input->toggleCameraHold;
  if (parts.input->toggleCameraDown) {
    tpPressTime = now;
    tpPressState = true;
    if (!thirdPersonActive) {
      enterThirdPerson(parts);
      // The press that enters third person is used up here, so releasing it is not taken as a tap
      // to leave again.
      tpPressState = false;
    }
  }
  if (held && thirdPersonActive && now - tpPressTime > kOrbitHold) {
    rotating = true;
  }
  if (toggleWasHeld_ && !held) {
    // The limit is 30 frames at the current frame time, about 0.5 seconds at 60 frames per second.
    if (tpPressState && now - tpPressTime < kTapFrames * deltaTime) {
      if (!thirdPersonActive) {
        enterThirdPerson(parts);
      } else {
        tpSwitching = true;
      }
    }
    rotating = false;
    tpPressState = true;
  }
  toggleWasHeld_ = held;
  const bool standing = parts.walker == nullptr || !parts.walker->moving;
  const bool firing = parts.input->fireHold;
  // Moving or firing ends the free orbit even while the control is held, and placeThirdPerson()
  // goes back to the look angles.
  idleRotating = rotating && thirdPersonActive && standing && !firing;
}

void CameraControl::enterThirdPerson(const Parts& parts) {
  thirdPersonActive = true;
  tpSwitching = false;
  tpState = true;
  angleState = true;
  rotated = false;
  const bool sprinting = parts.walker != nullptr && parts.walker->sprintActive;
  // Starts close to the head while zoomDistance is set further out, so the camera eases back from
  // the player instead of jumping.
  currentDistance = tpModeSwitchZoomDist - 0.2f - (sprinting ? 1.0f : 0.0f);
  zoomDistance = maxZoom * 0.5f;
  lineOfSightAmt = 0;
  lineOfSightVelocity_ = 0;
  offsetAmt = Vec2(0, fpZoomHeadHeight);
  // The orbit begins at the current view direction, so the picture does not turn on the switch.
  if (parts.look != nullptr) {
    orbitX = parts.look->rotationX;
    orbitY = ClampAngle(parts.look->rotationY, verticalMin, verticalMax);
    parts.look->thirdPerson = true;
    orbitRotation_ = parts.look->viewRotation;
  } else {
    orbitRotation_ = transform().rotation();
  }
  setGunSwayActive(false);
}

void CameraControl::placeFirstPerson(const Parts& parts, float deltaTime) {
  // Runs once after third person: the look takes over the orbit's angles and the gun sway comes
  // back on.
  if (tpState) {
    // Back from third person: the view carries on from where the orbit looked.
    tpState = false;
    angleState = false;
    if (parts.look != nullptr) {
      parts.look->resetRotation(orbitX, orbitY);
    }
    setGunSwayActive(true);
  }
  const Transform& player = playerObj->transform();
  float headHeight = 0;
  if (parts.verticalBob != nullptr) {
    headHeight = parts.verticalBob->dampOrg;
  } else if (parts.walker != nullptr) {
    headHeight = parts.walker->midPos;
  }
  const Vec3 position =
      followPoint_ + player.right() * dampOriginX + kUp * (dampOriginY + headHeight);
  transform().setPosition(position);
  if (parts.look != nullptr) {
    parts.look->thirdPerson = false;
  }

  // Tilt: ease back to level, then lean, strafe and turn roll the camera and the camera's
  // clips turn it.
  const Time& time = engine().time();
  const FPSRigidBodyWalker* walker = parts.walker;
  const Ironsights* aim = parts.ironsights;
  const bool sprinting = walker != nullptr && walker->sprintActive;
  // Without Ironsights, and past the first second of the level, the speed of the previous frame is
  // kept.
  float r = returnSpeedAmt;
  if (time.timeSinceLevelLoad < 1) {
    r = kLevelLoadReturnSpeed;
  } else if (aim != nullptr) {
    r = viewUnderwater ? aim->rollReturnSpeedSwim : aim->rollReturnSpeed;
  }
  returnSpeedAmt = r;
  float strafeRoll = 0;
  float lookRollFactor = 0;
  float perlinHeight = 1;
  Vec3 perlinAmt{1, 1, 1};
  if (aim != nullptr) {
    strafeRoll = sprinting ? aim->sprintStrafeRoll : aim->walkStrafeRoll;
    // At a timeScale of 0.25 this is 0.75, making the factor -375 * btLookRoll when not sprinting.
    // At normal speed it is 0, so sprinting then gives no roll from turning.
    const float slowMotion = 1 - time.timeScale;
    if (sprinting) {
      lookRollFactor = -1000 * slowMotion * aim->btLookRoll;
    } else if (time.timeScale < 1) {
      lookRollFactor = -500 * slowMotion * aim->btLookRoll;
    } else if (viewUnderwater) {
      lookRollFactor = -100 * aim->swimLookRoll;
    } else {
      lookRollFactor = -100 * aim->lookRoll;
    }
    perlinHeight = aim->perlinHeight;
    perlinAmt = aim->camBobPerlinAmt;
  }
  const float d = deltaTime;
  // Easing back comes before the additions below, so a steady input settles where the two balance.
  // A leanAmt of 1 alone settles at a roll of -3 whatever the return speed, which changes only how
  // fast it gets there. The clamp stops a long frame from swinging past level.
  tilt_ = glm::slerp(tilt_, kIdentity, std::clamp(r * d, 0.0f, 1.0f));
  Vec3 angles = eulerFromQuat(tilt_);
  // An amount in camBobPerlinAmt below 1 counts as 1, so it can strengthen the bob but not weaken
  // it.
  angles.x += -bobAngles.x * perlinHeight * std::max(1.0f, perlinAmt.x) + CameraPitchAmt * d * 75;
  angles.y += bobAngles.y * perlinHeight * std::max(1.0f, perlinAmt.y) + CameraYawAmt * d * 75;
  angles.z += -bobAngles.z * perlinHeight * std::max(1.0f, perlinAmt.z) + CameraRollAmt * d * 75;
  if (walker != nullptr) {
    angles.z -= 3 * walker->leanAmt * d * r;
    angles.z -= walker->inputX * strafeRoll * d * r;
  }
  if (aim != nullptr) {
    angles.z -= aim->side * lookRollFactor * d * r;
  }
  tilt_ = quatFromEuler(angles);
  // The tilt is applied in the view's own axes and kept out of the look's rotation, so it does not
  // shift where the player aims the view.
  const Quat view = parts.look != nullptr ? parts.look->viewRotation : orbitRotation_;
  transform().setRotation(view * tilt_);
}

void CameraControl::placeThirdPerson(const Parts& parts, float deltaTime, float smoothDelta,
                                     float timeScale) {
  SmoothMouseLook* look = parts.look;
  if (look != nullptr) {
    look->thirdPerson = true;
  }
  // The orbit follows the view, or turns on its own round a player standing still.
  if (idleRotating && parts.input != nullptr) {
    orbitX += parts.input->lookX * horizontalRotateSpeed * timeScale;
    orbitY += parts.input->lookY * verticalRotateSpeed * timeScale;
    rotated = true;
  } else if (look != nullptr) {
    orbitX = look->rotationX;
    orbitY = look->rotationY;
    rotated = false;
  }
  orbitX = ClampAngle(orbitX, -360, 360);
  orbitY = ClampAngle(orbitY, verticalMin, verticalMax);
  // At 60 frames per second and normal speed this covers 0.35 of the remaining turn each frame.
  // Dividing by timeScale keeps that pace in slow motion, where the frame time shrinks too.
  const float turn = std::clamp(0.35f * 60 * smoothDelta / timeScale, 0.0f, 1.0f);
  orbitRotation_ = glm::normalize(glm::slerp(orbitRotation_, orbitRotation(orbitX, orbitY), turn));

  // The distance: the scroll zooms; leaving third person pulls the camera in to the head.
  Vec2 offsetTarget = offset;
  // The wheel is ignored while leaving, so scrolling cannot hold the camera out and keep the
  // switch from finishing.
  if (tpSwitching) {
    zoomDistance = tpModeSwitchZoomDist;
    offsetTarget = Vec2(0, fpZoomHeadHeight);
  } else if (parts.input != nullptr) {
    zoomDistance = std::clamp(zoomDistance - parts.input->mouseWheel * 5, minZoom, maxZoom);
  }
  currentDistance += (zoomDistance - currentDistance) * std::clamp(9 * smoothDelta, 0.0f, 1.0f);
  offsetAmt += (offsetTarget - offsetAmt) * std::clamp(6 * smoothDelta, 0.0f, 1.0f);

  const Vec3 right = orbitRotation_ * kRight;
  const Vec3 back = orbitRotation_ * -kForward;
  const Vec3 pivot = followPoint_ + kUp * offsetAmt.y + right * offsetAmt.x;
  const float cast = AdjustLineOfSight(pivot, back);
  // Smoothing alone would leave the camera behind an obstacle for a moment, so the result is
  // capped: with a cast of -2 and a smoothed -0.5 it becomes -1.5.
  lineOfSightAmt = smoothDamp(lineOfSightAmt, cast, lineOfSightVelocity_, 0.15f, deltaTime);
  // Never more than half a metre past what the cast allows.
  lineOfSightAmt = std::min(lineOfSightAmt, cast + 0.5f);
  // Only negative corrections count, so the camera never goes further out than currentDistance.
  const float distance = currentDistance + std::min(lineOfSightAmt, 0.0f);
  transform().setPositionAndRotation(pivot + back * distance, orbitRotation_);

  // The easing nears its target without quite reaching it, hence the margin of 0.2. This frame is
  // still drawn in third person; the next lateUpdate() takes the first-person path.
  if (tpSwitching && currentDistance < tpModeSwitchZoomDist + 0.2f) {
    thirdPersonActive = false;
    tpSwitching = false;
    rotating = false;
    idleRotating = false;
  }
}

void CameraControl::updateLandingDip(const Parts& parts, float now, float deltaTime) {
  const FPSRigidBodyWalker* walker = parts.walker;
  if (walker == nullptr) {
    return;
  }
  if (walker->fallingDistance >= kAirborneDrop || walker->jumping) {
    airborne_ = true;
    // A landing is the first frame that is neither jumping nor falling far enough, and airborne_
    // makes it start the dip once only.
    landState = false;
  } else if (airborne_ && !landState) {
    airborne_ = false;
    landState = true;
    landStartTime = now;
    landValue = 0;
  }
  landElapsedTime = now - landStartTime;
  // Down for the first half of landTime and up for the second. With landAmt 48 and landTime 0.4
  // the lowest landValue is about -9.6, a gunDown of -0.1, or -0.05 when aiming.
  if (landState && landElapsedTime < landTime) {
    landValue += (landElapsedTime < landTime * 0.5f ? -landAmt : landAmt) * deltaTime;
  } else {
    // Uneven frame times keep the two halves from cancelling exactly, so the remainder is dropped
    // here.
    landValue = 0;
  }
  const bool aiming = parts.player != nullptr && parts.player->zoomed;
  gunDown = landValue / (aiming ? 192.0f : 96.0f);
  if (parts.ironsights != nullptr) {
    parts.ironsights->jumpAmt = now < movingTime + kScriptedMoveCalm ? 0 : gunDown;
  }
}

void CameraControl::setGunSwayActive(bool active) {
  if (GunSway* sway = weaponObj ? weaponObj->component<GunSway>() : nullptr) {
    sway->setEnabled(active);
  }
}

CameraControl* CameraControl::main(Engine& engine) {
  Camera* camera = Camera::main(engine);
  return camera != nullptr ? camera->object().component<CameraControl>() : nullptr;
}

PlayerWeapons* CameraControl::weapons() const {
  const SceneObject* holder = weaponObj.get();
  return holder != nullptr ? holder->component<PlayerWeapons>() : nullptr;
}

// Null when the weapon holder, its inventory or a current weapon is missing, so callers must check
// the result.
WeaponBehavior* CameraControl::weaponInHand() const {
  const PlayerWeapons* inventory = weapons();
  return inventory != nullptr ? inventory->CurrentWeaponBehavior() : nullptr;
}

}  // namespace rl
