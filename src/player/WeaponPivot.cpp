/*
 * Turns the held gun about a pivot point from the look input, keeps that turn inside a box set by
 * the weapon, and restarts the step, jump and land clips on the parent object. Each update gathers
 * its collaborators, lets updateMode settle deadzoneLooking, works out this frame's turn in x and
 * y, clips it to the box and then applies it. The turn comes straight from the look input, from a
 * gun that leads the view, or from an ease back to rest. The mode flags persist between frames, so
 * a suspended mode can return.
 */
#include "player/WeaponPivot.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/GunSway.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponBehavior.h"

namespace rl {

namespace {

/// Clips on the Bob object above the pivot.
constexpr const char* kStepMotion = "WeaponPivotVert";
constexpr const char* kJumpMotion = "WeaponPivotJump";
constexpr const char* kLandMotion = "WeaponPivotLand";
/// Smoothing time of the gun's turn back to its rest angles.
constexpr float kNeutralEaseTime = 0.1f;

/// Turns `t` about the world point `point` round `axis` by `degrees`.
void rotateAround(Transform& t, const Vec3& point, const Vec3& axis, float degrees) {
  // A zero-length axis cannot be normalized, and the negated test catches NaN as well.
  if (degrees == 0 || !(glm::length(axis) > 0)) {
    return;
  }
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Works in world space: the offset from the point is turned and added back, so the object's
  // position moves as well as its rotation unless it sits on the point.
  const Vec3 position = point + q * (t.position() - point);
  t.setPositionAndRotation(position, glm::normalize(q * t.rotation()));
}

}  // namespace

// Looked up afresh by findParts for each use instead of being cached. Each pointer may be null,
// while aimed and thirdPerson are values copied at lookup time.
struct WeaponPivot::Parts {
  SmoothMouseLook* look = nullptr;
  FPSPlayer* player = nullptr;
  Ironsights* aim = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  InputControl* input = nullptr;
  PlayerWeapons* weapons = nullptr;
  WeaponBehavior* weapon = nullptr;
  GunSway* sway = nullptr;
  bool aimed = false;
  bool thirdPerson = false;
};

// The look component sits on the camera rig's object and the player's components on its playerObj,
// while the weapons and the sway are found by walking up from this object.
WeaponPivot::Parts WeaponPivot::findParts() const {
  Parts parts;
  if (const CameraControl* rig = object().componentInParent<CameraControl>()) {
    parts.look = rig->object().component<SmoothMouseLook>();
    if (SceneObject* player = rig->playerObj.get()) {
      parts.player = player->component<FPSPlayer>();
      parts.aim = player->component<Ironsights>();
      parts.walker = player->component<FPSRigidBodyWalker>();
      parts.input = player->component<InputControl>();
    }
  }
  parts.weapons = object().componentInParent<PlayerWeapons>();
  parts.weapon = parts.weapons != nullptr ? parts.weapons->CurrentWeaponBehavior() : nullptr;
  parts.sway = object().componentInParent<GunSway>();
  parts.aimed = parts.aim != nullptr && parts.aim->aimed;
  parts.thirdPerson = parts.look != nullptr && parts.look->thirdPerson;
  return parts;
}

// The first child that is not the pivot marker; with no pivot set, simply the first child. This is
// the part that pitches, while this object yaws.
Transform* WeaponPivot::child() const {
  const SceneObject* point = pivot.get();
  for (Transform* c : transform().children()) {
    if (&c->object() != point) {
      return c;
    }
  }
  return nullptr;
}

// Turning about an outside point shifts positions too, so the rest positions must be recorded
// before the first turn for update to return to.
void WeaponPivot::start() {
  restPosition_ = transform().localPosition();
  if (const Transform* aim = child()) {
    childRestPosition_ = aim->localPosition();
  }
}

void WeaponPivot::update() {
  const Time& time = engine().time();
  const float sdt = time.smoothDeltaTime;
  // Skips paused and zero-length frames, in which smoothing over the elapsed time has no meaning.
  if (!(time.timeScale > 0) || !(sdt > 0)) {
    return;
  }
  const Parts parts = findParts();
  updateMode(parts, static_cast<float>(time.time));

  // The angles the gun is turned by now; their opposites turn it back to rest.
  Transform* aim = child();
  // The angles must be signed about zero: a 10 degree turn to the negative side read as 350 would
  // fail the box test and ease back the long way round.
  const float pivotYaw = signedAngle(transform().localEulerAngles().y);
  const float childPitch = aim != nullptr ? signedAngle(aim->localEulerAngles().x) : 0;
  cameraParentYaw = childPitch;
  sumX = pivotYaw;
  sumY = childPitch;
  float neutralYaw = -pivotYaw;
  float neutralPitch = -childPitch;

  const float lookX = parts.input != nullptr ? parts.input->lookX : 0;
  const float lookY = parts.input != nullptr ? parts.input->lookY : 0;
  // Slot 0 counts as empty hands, as does a slot without a weapon behavior.
  const bool emptyHands =
      parts.weapons != nullptr && (parts.weapons->currentWeapon == 0 || parts.weapon == nullptr);
  const bool dzLooking = deadzoneLooking && !emptyHands && !parts.thirdPerson;
  if (!dzLooking) {
    if (dzState_) {
      // The view takes over where the gun pointed, so the aim point does not jump.
      if (parts.aimed && parts.look != nullptr) {
        // Pitch is negated because a positive turn about local x points down while rotationY grows
        // upward. A gun at yaw 5 and pitch -3 adds 5 and 3 to the view, then drops to zero itself.
        parts.look->rotationX += pivotYaw;
        parts.look->rotationY -= childPitch;
        transform().setLocalRotation(kIdentity);
        if (aim != nullptr) {
          aim->setLocalRotation(kIdentity);
        }
        // The angles read earlier are stale once the rotations are reset; left as they were, the
        // ease and the box test would turn the gun a second time.
        sumX = sumY = 0;
        neutralYaw = neutralPitch = 0;
        x = y = 0;
        xVelocity_ = yVelocity_ = 0;
      }
      if (parts.look != nullptr) {
        parts.look->dzAiming = false;
      }
      if (parts.sway != nullptr) {
        parts.sway->dzAiming = false;
      }
      dzState_ = false;
    }
    // Undoes the position shift left by the turns, at no more than 0.005 units a second.
    transform().setLocalPosition(
        moveTowards(transform().localPosition(), restPosition_, 0.005f * sdt));
    if (aim != nullptr) {
      aim->setLocalPosition(moveTowards(aim->localPosition(), childRestPosition_, 0.005f * sdt));
    }
    const bool sprinting = parts.walker != nullptr && parts.walker->sprintActive;
    if (!swayLeadingMode) {
      if (parts.sway != nullptr) {
        parts.sway->swayAmount = parts.sway->swayAmountDefault;
      }
      easeToNeutral(neutralYaw, neutralPitch, sdt);
    } else {
      if (parts.player != nullptr) {
        parts.player->raycastCrosshair = swayLeadingFollowCrosshair;
      }
      if (parts.aimed || sprinting) {
        easeToNeutral(neutralYaw, neutralPitch, sdt);
      } else {
        // The gun leads the turn and comes back to rest.
        if (parts.sway != nullptr) {
          parts.sway->swayAmount = 0;
        }
        // x and y are turns to add this frame, not target angles. The look input pushes the gun
        // ahead, and the pull towards rest grows with its distance from rest.
        x = smoothDampAngle(x, lookX * swayAmount + neutralYaw * neutralSpeed, xVelocity_,
                            kNeutralEaseTime, sdt);
        y = smoothDampAngle(y, neutralPitch * neutralSpeed - lookY * swayAmount, yVelocity_,
                            kNeutralEaseTime, sdt);
      }
    }
  } else {
    // dzState_ makes these flags change once on entry; the branch above clears them once on
    // leaving.
    if (!dzState_) {
      if (parts.look != nullptr) {
        parts.look->dzAiming = true;
      }
      if (parts.sway != nullptr) {
        parts.sway->dzAiming = true;
        parts.sway->swayAmount = parts.sway->swayAmountDefault;
      }
      dzState_ = true;
    }
    x = lookX * horizontalSpeed;
    y = -lookY * verticalSpeed;
  }

  // The box: at its edges the gun stops and the view turns by the look input instead.
  const float horizontalBox = parts.weapon != nullptr ? parts.weapon->horizontalDZ : 0;
  const float upperBox = parts.weapon != nullptr ? parts.weapon->verticalDZUpper : 0;
  const float lowerBox = parts.weapon != nullptr ? parts.weapon->verticalDZLower : 0;
  const float turnScale = parts.look != nullptr ? parts.look->sensitivityAmt * time.timeScale : 0;
  bool yawEdge = false;
  bool pitchEdge = false;
  // With a box of 10, a gun at 8 and a turn of 5, the sum 13 is over the edge, so the turn is cut
  // to 2 and the edge is flagged.
  if (sumX + x > horizontalBox) {
    x = horizontalBox - sumX;
    yawEdge = true;
  } else if (sumX + x < -horizontalBox) {
    x = -horizontalBox - sumX;
    yawEdge = true;
  }
  // Up is negative pitch, so the upper limit bounds the negative side and the lower limit the
  // positive one.
  if (sumY + y < -upperBox) {
    y = -upperBox - sumY;
    pitchEdge = true;
  } else if (sumY + y > lowerBox) {
    y = lowerBox - sumY;
    pitchEdge = true;
  }
  // Only while the look input moves the gun: otherwise the view turns by it already.
  if (dzLooking && parts.look != nullptr) {
    if (yawEdge) {
      parts.look->rotationX += lookX * turnScale;
    }
    if (pitchEdge) {
      parts.look->rotationY += lookY * turnScale;
    }
  }

  // The turn about the pivot point: the pivot round its up axis, its child round the
  // pivot's right axis.
  const Vec3 point = pivot ? pivot->transform().position() : transform().position();
  // The yaw has to come first: the pitch below then uses the right axis as already turned, and the
  // child has moved along with its parent.
  rotateAround(transform(), point, transform().up(), x);
  if (aim != nullptr) {
    rotateAround(*aim, point, transform().right(), y);
  }
}

void WeaponPivot::updateMode(const Parts& parts, float now) {
  if (noDeadzoneAiming || parts.thirdPerson) {
    deadzoneLooking = false;
    return;
  }
  // The key is ignored in the sights. Switching looking off while wasDeadzoneZooming is set moves
  // on to zooming instead of to no mode at all.
  if (!parts.aimed && parts.input != nullptr && parts.input->deadzonePress) {
    deadzoneLooking = !deadzoneLooking;
    if (!deadzoneLooking && wasDeadzoneZooming) {
      deadzoneZooming = true;
      hideReticle(parts);
    }
  }

  // Sprinting, crawling and climbing suspend deadzone looking until they end.
  const WeaponBehavior* weapon = parts.weapon;
  // With a recoveryTime of 12, an amount of 0.5 and the added 0.1, the weapon counts as recovered
  // after 12.6.
  const bool recovered =
      weapon == nullptr || now > weapon->recoveryTime + weapon->recoveryTimeAmt + 0.1f;
  if (const FPSRigidBodyWalker* walker = parts.walker) {
    // dzSprintState records that sprinting was what switched looking off, so a player who had it
    // off already does not find it on afterwards.
    if (walker->sprintActive) {
      if (deadzoneLooking) {
        deadzoneLooking = false;
        dzSprintState = true;
      }
    } else if (dzSprintState && recovered) {
      deadzoneLooking = true;
      dzSprintState = false;
    }
    if (walker->prone && walker->moving) {
      if (deadzoneLooking) {
        deadzoneLooking = false;
        dzProneState = true;
      }
    } else if (dzProneState && (!walker->prone || recovered)) {
      // Standing up restores looking at once, but a player who merely stops crawling waits until
      // the weapon has recovered.
      deadzoneLooking = true;
      dzProneState = false;
    }
    if (walker->climbing) {
      if (deadzoneLooking) {
        deadzoneLooking = false;
        dzClimbState = true;
      }
    } else if (dzClimbState) {
      deadzoneLooking = true;
      dzClimbState = false;
    }
  }

  // Runs after the movement checks and has the last word: looking restored above is suspended
  // again here if the player is aiming.
  if (!deadzoneZooming) {
    if (parts.aim != nullptr) {
      parts.aim->dzAiming = false;
    }
    if (parts.player != nullptr) {
      parts.player->dzAiming = false;
    }
    if (parts.aimed) {
      if (deadzoneLooking) {
        deadzoneLooking = false;
        dzAimState = true;
      }
    } else if (dzAimState) {
      // With dzZoomState set, leaving the sights does not switch looking back on.
      if (!dzZoomState) {
        deadzoneLooking = true;
      }
      dzAimState = false;
    }
  } else {
    // Free aim in the sights, unless the sights are too narrow for it.
    const bool freeAim =
        parts.aimed && weapon != nullptr && !weapon->zoomIsBlock && weapon->zoomFOV > maxFreeAimFOV;
    // Overwrites whatever the key and the movement checks decided, so while zooming is on the gun
    // moves freely in the sights and nowhere else.
    deadzoneLooking = freeAim;
    if (parts.aim != nullptr) {
      parts.aim->dzAiming = freeAim;
    }
    if (parts.player != nullptr) {
      parts.player->dzAiming = freeAim;
    }
    dzZoomState = true;
    wasDeadzoneZooming = true;
  }
}

void WeaponPivot::easeToNeutral(float neutralYaw, float neutralPitch, float smoothDelta) {
  // The goal is a step proportional to the angle left, so the gun slows as it nears rest. The
  // velocities carry over between frames and are shared with the leading branch of update.
  x = smoothDampAngle(x, neutralYaw * neutralSpeed, xVelocity_, kNeutralEaseTime, smoothDelta);
  y = smoothDampAngle(y, neutralPitch * neutralSpeed, yVelocity_, kNeutralEaseTime, smoothDelta);
}

void WeaponPivot::hideReticle(const Parts& parts) {
  if (parts.player != nullptr) {
    parts.player->reticleColor.a = 0;
    parts.player->UpdateReticle(true);
  }
}

void WeaponPivot::restartMotion(const char* clip, float speed, float fade) {
  Transform* bob = transform().parent();
  Animation* anim = bob != nullptr ? bob->object().component<Animation>() : nullptr;
  if (anim == nullptr) {
    return;
  }
  // Checked first so that an animation without this clip is left playing undisturbed.
  const bool listed =
      std::any_of(anim->clips.begin(), anim->clips.end(),
                  [clip](const AnimationClipInfo& info) { return info.name == clip; });
  if (!listed) {
    return;
  }
  if (AnimationState* state = anim->state(clip)) {
    state->speed = speed;
    // Rewinds the clip, so a step that comes before the last one has finished starts from the
    // beginning.
    state->time = 0;
  }
  anim->CrossFade(clip, fade);
}

void WeaponPivot::PlayAnim() {
  const Parts parts = findParts();
  const bool bulletTime = parts.player != nullptr && parts.player->bulletTimeActive;
  if (bulletTime && parts.walker != nullptr && parts.walker->sprintActive) {
    return;
  }
  // The fixed speed holds for free aim in the sights. Otherwise the weapon's speed is scaled by
  // the stronger input axis: 0.5 and -1 give a factor of 1, and no input gives 0.
  float speed = 0.6f;
  if (!(deadzoneZooming && deadzoneLooking)) {
    const float input = parts.walker != nullptr ? std::max(std::abs(parts.walker->inputX),
                                                           std::abs(parts.walker->inputY))
                                                : 1.0f;
    speed = (parts.weapon != nullptr ? parts.weapon->pivotBobSpeed : 1.0f) * input;
  }
  restartMotion(kStepMotion, speed, 0.01f);
}

void WeaponPivot::PlayJumpAnim() {
  const Parts parts = findParts();
  // Without a walker to ask, the jump clip plays; PlayLandAnim follows the same rule.
  if (parts.walker == nullptr || parts.walker->jumpingAnims) {
    restartMotion(kJumpMotion, animSpeed, 0.1f);
  }
}

void WeaponPivot::PlayLandAnim() {
  const Parts parts = findParts();
  if (parts.walker == nullptr || parts.walker->jumpingAnims) {
    restartMotion(kLandMotion, animSpeed, 0.1f);
  }
}

void WeaponPivot::ToggleDeadzoneZooming() {
  deadzoneZooming = !deadzoneZooming;
  // Flipped together with the mode, so switching off here also clears the mark that updateMode
  // raised, and the deadzone key then no longer leads back into zooming.
  wasDeadzoneZooming = !wasDeadzoneZooming;
  if (deadzoneZooming) {
    hideReticle(findParts());
    deadzoneLooking = false;
  }
}

void WeaponPivot::ToggleSwayLeadingMode() {
  // Takes effect at the next update, which also restores the default sway once the mode is off.
  swayLeadingMode = !swayLeadingMode;
}

}  // namespace rl
