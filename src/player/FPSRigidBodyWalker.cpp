/*
 * Moves the player's physics body from the controls: walking, sprinting, jumping, stances,
 * leaning, swimming, falling and drowning. The frame update turns the body to the view, eases lean
 * and eye height, and queues jump presses; the physics step does the moving. Each step first finds
 * water and ground, then derives stance, sprint and speed, pushes the body, and last handles
 * jumps, landings and breath, so later stages rely on flags such as grounded and swimming set
 * earlier in that step. Trigger callbacks maintain the list of water zones the water check reads.
 * Fall and drowning damage goes to the FPSPlayer on the same object.
 */
#include "player/FPSRigidBodyWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/terrain/Terrain.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WaterZone.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponPivot.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

// Target speed approach rates (metres per second, per second) and speed factor rate.
constexpr float kWalkSpeedRate = 16;
constexpr float kSprintSpeedRate = 12;
// At 1 per second a factor going from 1 to 0.5 takes half a second, so aiming or crouching slows
// the player gradually.
constexpr float kSpeedFactorRate = 1;
// The ground probe starts this far up inside the body and reaches this far below it.
constexpr float kProbeLift = 0.25f;
constexpr float kGroundSkin = 0.1f;
// The check radius, as a share of the capsule's radius; the lean sweep uses 0.8 of it.
constexpr float kCheckRadiusShare = 0.9f;
constexpr float kLeanSweepShare = 0.8f;
// Leaning waits this long after the level loads; lean smoothing; the lean collider is on
// while the lean is past this.
constexpr float kLeanStartDelay = 0.5f;
constexpr float kLeanSmoothTime = 0.1f;
constexpr float kLeanColliderOn = 0.1f;
// Landings from less than this high (and not from a jump) are mere steps down.
constexpr float kLandingDrop = 0.5f;
// Drowning: it starts after holdBreathDuration / 1.5; damage every 1.75 s; the gasp's volume.
constexpr float kDrownStartShare = 1.5f;
constexpr float kDrownDamageInterval = 1.75f;
constexpr float kGaspVolume = 0.75f;
// Swimming: water this far above the body's centre floats it; vertical acceleration.
constexpr float kSwimDepth = 0.2f;
constexpr float kSwimAcceleration = 10;
// A swimmer at the surface may climb out when a ledge is this near in front.
constexpr float kWaterEdgeReach = 0.35f;
// A ground that moved further than this in one step was teleported, not ridden.
constexpr float kMaxCarry = 1;
// The player's jump height rule is set for a capsule of this height.
constexpr float kJumpReferenceHeight = 2.24f;
// The jump's and landing's motions fade in over this long.
constexpr float kMotionFade = 0.35f;

/// Plays a motion the animation lists; a rig without it simply does not move.
void crossFadeIfListed(Animation* anim, const char* clip) {
  if (anim == nullptr) {
    return;
  }
  for (const AnimationClipInfo& info : anim->clips) {
    if (info.name == clip) {
      anim->CrossFade(clip, kMotionFade);
      return;
    }
  }
}

}  // namespace

// ---- finding the parts --------------------------------------------------------------

void FPSRigidBodyWalker::start() {
  body_ = object().component<RigidBody>();
  capsule_ = object().component<CapsuleCollider>();
  footsteps_ = object().component<Footsteps>();
  // The lean collider is optional. It stays off until updateLean() finds the player leaning.
  if (SceneObject* lean = object().findChild("LeanCollider")) {
    leanCollider_ = lean->component<CapsuleCollider>();
    if (leanCollider_) {
      leanCollider_->setEnabled(false);
    }
  }
  if (RigidBody* body = body_.get()) {
    // turnToView() sets the yaw, so contacts must not rotate the body; friction is zero because
    // move() computes every start and stop itself.
    body->freezeRotation = true;
    body->friction = 0;
  }
  // Meant to run once per object: another run would add a second source and scale jumpSpeed again.
  AudioSource& source = object().addComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 0;
  audio_ = &source;
  waterZones_.reserve(4);

  // The jump rule is set for a capsule 2.24 high: the jump is scaled to this one.
  const float height = capsule_ ? capsule_->height : standingCapsuleheight;
  if (height > 0) {
    // Overwrites the designer's value. For a capsule at standing height h the divisor is 2.24 / h:
    // 2.24 changes nothing, while 1.8 divides by about 1.244, turning a jumpSpeed of 1 into about
    // 0.8.
    jumpSpeed /= 1 - (standingCapsuleheight - kJumpReferenceHeight) / height;
  }
  speedAmt_ = walkSpeed * moveSpeedMult;
  sprintStamina = staminaForSprint;
  midPos = standingCamHeight;
  stepStartPos_ = transform().position();
}

InputControl* FPSRigidBodyWalker::input() const {
  return object().component<InputControl>();
}

FPSPlayer* FPSRigidBodyWalker::player() const {
  return object().component<FPSPlayer>();
}

bool FPSRigidBodyWalker::alive() const {
  // Without an FPSPlayer the walker counts as alive and keeps working. Below 1 hit point, or
  // during a restart, movement input, lean, sprint and jump are refused.
  const FPSPlayer* p = player();
  return p == nullptr || (p->hitPoints >= 1 && !p->restarting);
}

Vec3 FPSRigidBodyWalker::capsuleCentre() const {
  // Water, floating and feet heights are all measured from this point, the object's own position
  // when there is no capsule.
  const Vec3 offset = capsule_ ? capsule_->center : Vec3(0);
  return transform().position() + transform().rotation() * offset;
}

float FPSRigidBodyWalker::checkRadius() const {
  return (capsule_ ? capsule_->radius : 0.5f) * kCheckRadiusShare;
}

Vec3 FPSRigidBodyWalker::lowerCheckPoint() const {
  // Centre of the capsule's lower end sphere: height 2 and radius 0.5 put it 0.5 below the middle.
  // For a capsule no taller than it is wide, the max makes both check points meet in the middle.
  const float r = capsule_ ? capsule_->radius : 0.5f;
  const float h = capsule_ ? capsule_->height : standingCapsuleheight;
  return capsuleCentre() - kUp * std::max(0.0f, h / 2 - r);
}

Vec3 FPSRigidBodyWalker::upperCheckPoint() const {
  const float r = capsule_ ? capsule_->radius : 0.5f;
  const float h = capsule_ ? capsule_->height : standingCapsuleheight;
  return capsuleCentre() + kUp * std::max(0.0f, h / 2 - r);
}

float FPSRigidBodyWalker::gravityAmount() const {
  const Physics* physics = engine().service<Physics>();
  return physics != nullptr ? glm::length(physics->gravity()) : 9.81f;
}

float FPSRigidBodyWalker::jumpVelocity() const {
  // jumpSpeed acts as a height here: sqrt(2 * g * h) is the take-off speed that rises h. With
  // jumpSpeed 1 and gravity 9.81 it is about 4.43 m/s.
  return std::sqrt(2 * jumpSpeed * gravityAmount());
}

Vec3 FPSRigidBodyWalker::interpolatedPosition() const {
  // Blends from the position at the start of the last physics step to the current one, so a view
  // placed here moves smoothly when frames outnumber steps. A gap above 4 m is not blended.
  const Vec3 now = transform().position();
  if (!stepped_ || glm::length(now - stepStartPos_) > kMaxCarry * 4) {
    return now;  // before the first step, or teleported since
  }
  return glm::mix(stepStartPos_, now, engine().time().fixedStepFraction);
}

void FPSRigidBodyWalker::playCameraMotion(const char* clip) const {
  const Camera* camera = Camera::main(engine());
  if (camera == nullptr) {
    return;
  }
  crossFadeIfListed(camera->object().component<Animation>(), clip);
}

WeaponPivot* FPSRigidBodyWalker::weaponPivot() const {
  const CameraControl* rig = CameraControl::main(engine());
  SceneObject* weapons = rig ? rig->weaponObj.get() : nullptr;
  return weapons ? weapons->componentInChildren<WeaponPivot>() : nullptr;
}

void FPSRigidBodyWalker::playSound(const AudioClipPtr& clip, float volume) {
  if (clip && PlayerPref::IsSoundOn && audio_) {
    audio_->PlayOneShot(clip, volume);
  }
}

void FPSRigidBodyWalker::stopMoving() {
  // Clears the input at once rather than easing it. The body's velocity is left alone; move()
  // brakes it on ground or in water because the wished speed is now zero. Ending the sprint
  // through endSprint() starts the sprint delay and the stamina wait from this moment.
  inputX = inputY = 0;
  moving = false;
  if (sprintActive) {
    endSprint(static_cast<float>(engine().time().time));
  }
  canRun = false;
}

// ---- each frame ---------------------------------------------------------------------

void FPSRigidBodyWalker::update() {
  InputControl* in = input();
  if (in != nullptr) {
    in->readControls();
    // A press may fall in a frame without a physics step (high frame rates): keep it for
    // the next step, once per frame.
    if (in->jumpPress && jumpPressFrame_ != in->readFrame()) {
      // Marks this frame's press as taken. fixedUpdate() makes the same test, so whichever runs
      // first queues it, and several steps within one frame cannot turn one press into several
      // jumps.
      jumpPressFrame_ = in->readFrame();
      jumpQueued_ = true;
    }
    // A release may last a single frame: it re-arms the jump even between physics steps.
    rearmJump(*in, static_cast<float>(engine().time().time));
    // Reloading breaks off a sprint; it can resume only after sprintDelay.
    if (sprintActive && in->reloadPress) {
      endSprint(static_cast<float>(engine().time().time));
      checkForReload();
    }
  }
  turnToView();
  const float dt = engine().time().deltaTime;
  updateLean(dt);
  float camTarget = standingCamHeight;
  if (stance_ == Stance::Crouch) {
    camTarget = crouchingCamHeight;
  } else if (stance_ == Stance::Prone) {
    camTarget = proneCamHeight;
  }
  // midPos is the eye height above the body's centre, and checkWater() uses it to decide whether
  // the eyes are under water.
  midPos = smoothDamp(midPos, camTarget, midPosVelocity_, camDampSpeed, dt);
}

void FPSRigidBodyWalker::checkForReload() {
  if (WeaponBehavior* weapon = weaponInHand()) {
    weapon->CheckForReload();
  }
}

WeaponBehavior* FPSRigidBodyWalker::weaponInHand() const {
  const CameraControl* rig = CameraControl::main(engine());
  return rig ? rig->weaponInHand() : nullptr;
}

void FPSRigidBodyWalker::turnToView() {
  // Takes only the yaw, so the body stays upright however far the view tilts. It runs each frame
  // and each physics step because move() and the lean sweep take their directions from this
  // rotation.
  const Camera* camera = Camera::main(engine());
  const SmoothMouseLook* look = camera ? camera->object().component<SmoothMouseLook>() : nullptr;
  if (look == nullptr) {
    return;
  }
  const Quat yaw = glm::angleAxis(glm::radians(look->rotationX), kUp);
  if (transform().rotation() != yaw) {
    transform().setRotation(yaw);
  }
}

void FPSRigidBodyWalker::updateLean(float dt) {
  float wanted = 0;
  const InputControl* in = input();
  // Holding both lean controls cancels the lean.
  const bool oneSide = in != nullptr && in->leanLeftHold != in->leanRightHold;
  if (allowLeaning && leanDistance > 0 && oneSide && alive() && grounded && !sprintActive &&
      stance_ != Stance::Prone && engine().time().timeSinceLevelLoad > kLeanStartDelay) {
    const float side = in->leanLeftHold ? -1.0f : 1.0f;
    const float amount = leanDistance * (stance_ == Stance::Crouch ? crouchLeanAmt : standLeanAmt);
    Physics* physics = engine().service<Physics>();
    // Sweeps a slimmer capsule over the whole lean distance; a radius of 0.5 becomes 0.5 * 0.9 *
    // 0.8 = 0.36, which leaves a gap to walls the body already touches. Any hit refuses the lean
    // entirely instead of shortening it.
    const bool blocked =
        physics != nullptr &&
        physics
            ->capsuleCast(lowerCheckPoint(), upperCheckPoint(), checkRadius() * kLeanSweepShare,
                          transform().right() * side, std::abs(amount),
                          static_cast<uint32_t>(clipMask), QueryTriggers::Ignore)
            .has_value();
    wanted = blocked ? 0 : amount * side;
  }
  leanAmt = wanted;
  leanPos = smoothDamp(leanPos, leanAmt, leanVelocity_, kLeanSmoothTime, dt);

  if (CapsuleCollider* lean = leanCollider_.get()) {
    // Tests the target, not the eased leanPos: the collider goes off as soon as the lean ends,
    // while leanPos is still returning to zero.
    const bool on = std::abs(leanAmt) > kLeanColliderOn;
    if (lean->enabled() != on) {
      lean->setEnabled(on);
    }
    if (on) {
      const float height =
          stance_ == Stance::Crouch ? leanColliderCrouchHeight : leanColliderHeight;
      if (lean->height != height) {
        lean->height = height;
        lean->refreshShape();
      }
      const float bodyHeight = capsule_ ? capsule_->height : standingCapsuleheight;
      // Lines up the tops of both capsules when each is centred on its object: a body of 2 and a
      // lean collider of 1.4 give 0.3, and 0.3 + 0.7 equals the body's 1. The sideways part
      // follows the eased lean.
      const Vec3 at{leanPos, bodyHeight / 2 - height / 2, 0};
      if (lean->transform().localPosition() != at) {
        lean->transform().setLocalPosition(at);
      }
    }
  }
}

CapsuleCollider* FPSRigidBodyWalker::capsule() const {
  return capsule_.get();
}

CapsuleCollider* FPSRigidBodyWalker::leanCollider() const {
  return leanCollider_.get();
}

SceneObject* FPSRigidBodyWalker::leanObj() const {
  CapsuleCollider* lean = leanCollider_.get();
  return lean != nullptr ? &lean->object() : nullptr;
}

// ---- the physics step ---------------------------------------------------------------

void FPSRigidBodyWalker::fixedUpdate() {
  RigidBody* body = body_.get();
  if (body == nullptr || !capsule_) {
    return;
  }
  const Time& time = engine().time();
  const float dt = time.deltaTime;
  const float now = static_cast<float>(time.time);
  // Taken before anything below moves the body, as interpolatedPosition() blends from here.
  stepStartPos_ = body->position();
  stepped_ = true;

  if (InputControl* in = input()) {
    in->readControls();
    if (in->jumpPress && jumpPressFrame_ != in->readFrame()) {
      jumpPressFrame_ = in->readFrame();
      jumpQueued_ = true;
    }
  }
  // The order matters. Water and ground come first because stance, sprint and movement read their
  // flags; stance precedes sprint, which refuses a crouched player; speed precedes the push that
  // uses it. The jump follows the push so that its take-off speed is set last, and the airborne
  // check then sees grounded already cleared.
  readMoveInput(dt);
  turnToView();
  checkWater();
  checkGround();
  carryWithGround();
  updateStance();
  updateSprint(dt, now);
  updateSpeed(dt);
  move(dt);
  updateJump(now);
  updateAirborne(now);
  updateDrowning(now);
  // A press lasts for one step whether or not it led to a jump, so one made in mid-air is not
  // saved for the landing.
  jumpQueued_ = false;
}

void FPSRigidBodyWalker::readMoveInput(float dt) {
  const InputControl* in = input();
  if (in == nullptr || !alive()) {
    stopMoving();
    sprintForward_ = false;
    return;
  }
  // Closes a share of the remaining gap each step: an InputLerpSpeed of 10 with a 0.02 s step
  // closes 20 percent. The cap at 1 keeps a long step from overshooting.
  const float blend = std::min(1.0f, InputLerpSpeed * dt);
  inputX += (in->moveX - inputX) * blend;
  inputY += (in->moveY - inputY) * blend;
  // The blend only approaches zero, so the last remainder is cut off once the control is released.
  if (std::abs(inputX) < 0.001f && in->moveX == 0) {
    inputX = 0;
  }
  if (std::abs(inputY) < 0.001f && in->moveY == 0) {
    inputY = 0;
  }
  // Forward for sprinting: the stick and buttons together point within 45 degrees of ahead.
  const float sideways = in->moveXButton + in->moveInput.x;
  const float ahead = in->moveYButton + in->moveInput.y;
  // The comparison is strict: 1 ahead with 1 sideways is exactly 45 degrees and does not count as
  // forward.
  sprintForward_ = ahead > 0 && std::abs(sideways) < ahead;
}

void FPSRigidBodyWalker::checkWater() {
  const Vec3 centre = capsuleCentre();
  const float h = capsule_->height;
  bool found = false;
  float surface = 0;
  for (size_t i = 0; i < waterZones_.size();) {
    const WaterZone* zone = waterZones_[i].get();
    if (zone == nullptr || !zone->isActiveAndEnabled()) {
      // Fills the gap with the last entry and leaves i alone, so the entry moved in is examined
      // next. Zones that vanish or are switched off are dropped here without waiting for a trigger
      // exit.
      waterZones_[i] = waterZones_.back();
      waterZones_.pop_back();
      continue;
    }
    // Where zones overlap, the highest surface counts.
    surface = found ? std::max(surface, zone->surfaceY()) : zone->surfaceY();
    found = true;
    ++i;
  }
  waterSurfaceY_ = surface;
  // Three depths of the same surface. For a capsule of height 2 centred at y = 1 with midPos 0.8,
  // water above 0 wets the feet, above 1.2 makes the player swim and above 1.8 covers the eyes.
  inWater = found && surface > centre.y - h / 2;
  const bool wasSwimming = swimming;
  swimming = found && surface > centre.y + kSwimDepth;
  const bool wasBelow = belowWater;
  belowWater = found && surface > centre.y + midPos;
  if (swimming && !wasSwimming) {
    airborne_ = false;  // a fall into water ends there, harmless
    jumping = false;
  }
  if (belowWater != wasBelow) {
    if (const Camera* camera = Camera::main(engine())) {
      if (CameraControl* rig = camera->object().component<CameraControl>()) {
        rig->viewUnderwater = belowWater;
      }
    }
  }
}

void FPSRigidBodyWalker::checkGround() {
  Physics* physics = engine().service<Physics>();
  const RigidBody* body = body_.get();
  // Cleared before any early return, so a step without physics or without a hit leaves the player
  // off the ground.
  grounded = false;
  onSteepGround_ = false;
  if (physics == nullptr) {
    return;
  }
  const float r = capsule_->radius;
  const float probe = checkRadius();
  // With radius 0.5 the probe is 0.45 and the reach 0.25 + 0.05 + 0.1 = 0.4. The probe's underside
  // starts 0.3 above the feet and so ends 0.1 below them.
  const float reach = kProbeLift + (r - probe) + kGroundSkin;
  const auto hit = physics->sphereCast(lowerCheckPoint() + kUp * kProbeLift, probe, -kUp, reach,
                                       static_cast<uint32_t>(clipMask), QueryTriggers::Ignore);
  // Rising from a jump leaves the ground even while the probe still reaches it.
  const bool rising = jumping && body->velocity.y > 0.1f;
  if (!hit || rising) {
    if (!hit) {
      // Forgotten only when nothing was hit; a player rising from a jump keeps the object still
      // within reach.
      groundObject = nullptr;
    }
    return;
  }
  const Vec3 normal = glm::length(hit->normal) > 0 ? glm::normalize(hit->normal) : kUp;
  // The clamp keeps a normal rounded slightly past 1 from making acos return NaN. A normal.y of 1
  // is flat ground, 0.5 a slope of 60 degrees.
  const float slope = glm::degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
  groundNormal = normal;
  groundY_ = hit->point.y;
  SceneObject* ground = hit->collider != nullptr ? &hit->collider->object() : nullptr;
  if (ground != groundObject.get()) {
    groundObject = ground;
    // A new ground starts from its own position; otherwise carryWithGround() would take the
    // distance between two objects for movement.
    if (ground != nullptr) {
      lastGroundPos_ = ground->transform().position();
    }
  }
  if (slope > slopeLimit) {
    // Steep ground is kept apart from grounded: it gives no footing for jumps or sprints, yet
    // still carries the player and stops a slide from counting as a fall.
    onSteepGround_ = true;
    return;
  }
  grounded = true;
  if (Footsteps* steps = footsteps_.get(); steps != nullptr && ground != nullptr) {
    steps->materialType = ground->tag();
    Terrain* terrain = ground->component<Terrain>();
    steps->onTerrain = terrain != nullptr;
    if (terrain != nullptr) {
      steps->terrain = terrain;
    }
  }
}

void FPSRigidBodyWalker::carryWithGround() {
  SceneObject* ground = groundObject.get();
  if (ground == nullptr || !(grounded || onSteepGround_)) {
    return;
  }
  const Vec3 now = ground->transform().position();
  const Vec3 moved = now - lastGroundPos_;
  // Updated even when the shift is rejected below, so a teleported platform does not pull the
  // player along on the next step.
  lastGroundPos_ = now;
  const float distance = glm::length(moved);
  // Only the ground's translation is passed on; a platform turning in place does not move the
  // player.
  if (distance > 0 && distance < kMaxCarry) {
    body_->setPosition(body_->position() + moved);
  }
}

bool FPSRigidBodyWalker::headRoomFor(float height) const {
  // Shrinking or keeping the height needs no room. Growing from 1.2 to 2 sweeps the upper end
  // sphere 0.8 upwards.
  const float extra = height - capsule_->height;
  if (extra <= 0) {
    return true;
  }
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr) {
    return true;
  }
  // Standing keeps the feet where they are, so the head rises by the whole difference.
  return !physics
              ->sphereCast(upperCheckPoint(), checkRadius(), kUp, extra,
                           static_cast<uint32_t>(clipMask), QueryTriggers::Ignore)
              .has_value();
}

void FPSRigidBodyWalker::setCapsuleHeight(float height) {
  CapsuleCollider& capsule = *capsule_;
  // A capsule must be taller than its two end caps together, so a low prone height is raised to
  // just over twice the radius.
  height = std::max(height, capsule.radius * 2 + 0.01f);
  const float change = height - capsule.height;
  if (std::abs(change) < 1e-4f) {
    return;
  }
  capsule.height = height;
  capsule.refreshShape();
  // In the air or while swimming the centre stays put, so the capsule shrinks or grows at both
  // ends.
  if (grounded || onSteepGround_) {
    // Keep the feet on the ground: the centre moves by half the change, the camera eases.
    const Vec3 shift = kUp * (change / 2);
    // Going from 2 to 1.2 lowers the centre by 0.4 and raises midPos by 0.4: the eyes keep their
    // world height, then update() eases them down. stepStartPos_ shifts as well, or the
    // interpolated position would show the correction as a slide.
    body_->setPosition(body_->position() + shift);
    stepStartPos_ += shift;
    midPos -= change / 2;
  }
}

void FPSRigidBodyWalker::updateStance() {
  const InputControl* in = input();
  Stance wanted = Stance::Stand;
  // Dead, swimming or climbing players are asked to stand, head room permitting. Prone wins when
  // both stance controls are held.
  if (in != nullptr && alive() && !swimming && !climbing) {
    if (in->proneHold) {
      wanted = Stance::Prone;
    } else if (in->crouchHold) {
      wanted = Stance::Crouch;
    }
  }
  const auto heightOf = [this](Stance s) {
    switch (s) {
      case Stance::Crouch:
        return crouchingCapsuleHeight;
      case Stance::Prone:
        return proneCapsuleHeight;
      case Stance::Stand:
        break;
    }
    return standingCapsuleheight;
  };
  // Rising needs head room; from prone the player may get as far as a crouch.
  if (heightOf(wanted) > capsule_->height && !headRoomFor(heightOf(wanted))) {
    // If even a crouch does not fit, the present stance stays and the test repeats next step.
    wanted = (wanted == Stance::Stand && stance_ == Stance::Prone &&
              headRoomFor(heightOf(Stance::Crouch)))
                 ? Stance::Crouch
                 : stance_;
  }
  if (wanted != stance_) {
    stance_ = wanted;
    setCapsuleHeight(heightOf(stance_));
  }
  crouched = stance_ == Stance::Crouch;
  prone = stance_ == Stance::Prone;
  if (prone) {
    // How much shorter than standing the capsule is set: heights of 2 and 1.2 give 0.8.
    playerHeightMod = standingCapsuleheight - proneCapsuleHeight;
  } else if (crouched) {
    playerHeightMod = standingCapsuleheight - crouchingCapsuleHeight;
  } else {
    playerHeightMod = 0;
  }
}

void FPSRigidBodyWalker::endSprint(float now) {
  sprintActive = false;
  sprintStopTime = now;
}

void FPSRigidBodyWalker::updateSprint(float dt, float now) {
  const InputControl* in = input();
  const bool wanted = allowSprinting && in != nullptr && in->sprintHold && alive() &&
                      (!forwardSprintOnly || sprintForward_) && grounded && !crouched && !prone &&
                      !swimming && !climbing && !jumping;
  // Once stamina runs out, sprinting stays barred until it is completely refilled, which prevents
  // short bursts at the bottom of the meter.
  canRun = wanted && !(limitedSprint && sprintExhausted_);
  if (sprintActive && !canRun) {
    endSprint(now);
  } else if (!sprintActive && canRun && now - sprintStopTime >= sprintDelay) {
    sprintActive = true;
  }

  if (sprintActive && limitedSprint) {
    sprintStamina -= dt;
    if (sprintStamina <= 0) {
      sprintStamina = 0;
      sprintExhausted_ = true;
      endSprint(now);
      if (catchBreathSound) {
        playSound(catchBreath, 1);
      }
    }
  } else if (!sprintActive && sprintStamina < staminaForSprint) {
    // Two ways to recover: waiting refills everything at once after sprintRegenTime without a
    // sprint, otherwise the meter climbs steadily. A stamina of 4 and a regen time of 8 give 0.5
    // per second.
    if (sprintRegenWait) {
      if (now - sprintStopTime >= sprintRegenTime) {
        sprintStamina = staminaForSprint;
      }
    } else if (sprintRegenTime > 0) {
      sprintStamina =
          std::min(staminaForSprint, sprintStamina + dt * staminaForSprint / sprintRegenTime);
    } else {
      sprintStamina = staminaForSprint;
    }
    if (sprintStamina >= staminaForSprint) {
      sprintExhausted_ = false;
    }
  }
  hideWeapon = sprintActive || climbing;
}

void FPSRigidBodyWalker::updateSpeed(float dt) {
  if (sprintActive) {
    // Speed changes by at most 12 m/s each second, so going from 4 to 8 takes a third of a second.
    // Walking and swimming use the quicker rate of 16.
    speedAmt_ = moveTowards(speedAmt_, sprintSpeed, kSprintSpeedRate * dt);
  } else {
    const float target = swimming ? swimSpeed : walkSpeed * moveSpeedMult;
    speedAmt_ = moveTowards(speedAmt_, target, kWalkSpeedRate * dt);
  }
  const float step = kSpeedFactorRate * dt;
  const bool diagonal = std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f;
  zoomFactor_ = moveTowards(zoomFactor_, zoomSpeed ? zoomSpeedPercentage : 1, step);
  crouchFactor_ = moveTowards(crouchFactor_, crouched ? crouchSpeedPercentage : 1, step);
  proneFactor_ = moveTowards(proneFactor_, prone ? proneSpeedPercentage : 1, step);
  backFactor_ = moveTowards(backFactor_, inputY < -0.1f ? backwardSpeedPercentage : 1, step);
  strafeFactor_ = moveTowards(strafeFactor_, diagonal ? strafeSpeedPercentage : 1, step);
}

void FPSRigidBodyWalker::move(float dt) {
  RigidBody& body = *body_;
  Vec2 local{inputX, inputY};
  if (std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f) {
    // Applies at once, unlike the eased strafeFactor_, which slows the same diagonal further. An
    // amount of 0.7071 would bring an input of (1, 1) back to length 1.
    local *= diagonalStrafeAmt;
  }
  // The factors multiply: aiming at 0.5 while crouched at 0.5 gives a quarter of the speed.
  const float speed =
      speedAmt_ * zoomFactor_ * crouchFactor_ * proneFactor_ * backFactor_ * strafeFactor_;
  const Vec3 wish = (transform().right() * local.x + transform().forward() * local.y) * speed;
  moving =
      glm::length(local) > 0.01f && glm::length(Vec3(body.velocity.x, 0, body.velocity.z)) > 0.1f;

  const auto limit = [this](Vec3 change) {
    // Caps the push per step on each axis. With a limit of 5, a wanted change of 12 takes three
    // steps: 5, 5 and 2.
    change.x = std::clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = std::clamp(change.z, -maxVelocityChange, maxVelocityChange);
    change.y = std::clamp(change.y, -jumpSpeed, jumpSpeed);
    return change;
  };

  Physics* physics = engine().service<Physics>();
  const Vec3 gravity = physics != nullptr ? physics->gravity() : Vec3(0, -9.81f, 0);

  if (swimming) {
    // Floating replaces gravity while swimming; the path below turns gravity on again once the
    // player leaves the water.
    body.useGravity = false;
    Vec3 change = wish - Vec3(body.velocity.x, 0, body.velocity.z);
    change.y = 0;
    // Float with the body's centre a little below the surface; jump rises, crouch dives.
    const InputControl* in = input();
    const float floatY = waterSurfaceY_ - swimFloatDepth;
    const float y = capsuleCentre().y;
    // The further from the float height, the faster the return: 0.1 m too deep asks for 0.2 m/s
    // upwards, never more than half the swim speed.
    float rise = std::clamp((floatY - y) * 2, -swimSpeed / 2, swimSpeed / 2);
    if (in != nullptr && in->crouchHold) {
      rise = -swimSpeed / 2;
    } else if (in != nullptr && in->jumpHold && y < floatY) {
      rise = swimSpeed / 2;
    }
    // Approaches the wanted vertical speed at 10 m/s per second, or 0.2 per 0.02 s step, so
    // plunging in is slowed gradually.
    change.y = std::clamp(rise - body.velocity.y, -kSwimAcceleration * dt, kSwimAcceleration * dt);
    body.AddForce(limit(change), ForceMode::VelocityChange);
    canWaterJump = false;
    if (!belowWater && glm::length(wish) > 0.01f && physics != nullptr) {
      // Head above water and a ledge just ahead: the player may climb out.
      const Vec3 ahead = glm::normalize(Vec3(wish.x, 0, wish.z));
      canWaterJump = physics
                         ->sphereCast(capsuleCentre(), checkRadius(), ahead,
                                      capsule_->radius + kWaterEdgeReach,
                                      static_cast<uint32_t>(clipMask), QueryTriggers::Ignore)
                         .has_value();
    }
    return;
  }
  body.useGravity = true;
  // Set to true out of the water because updateJump() checks it for every jump; only a swimmer
  // without a ledge ahead is held back by it.
  canWaterJump = true;

  // A player touching neither walkable nor steep ground gets no push from the controls and keeps
  // the horizontal speed of the take-off.
  if (grounded) {
    const Vec3 n = groundNormal;
    // Move along the ground's plane at the wished speed.
    Vec3 along = wish - n * glm::dot(wish, n);
    const float wishSpeed = glm::length(wish);
    if (glm::length(along) > 1e-5f) {
      // Projection shortens the wish: 5 m/s straight up a 30 degree slope becomes 4.33. Restoring
      // the length keeps the pace equal on slopes.
      along = glm::normalize(along) * wishSpeed;
    }
    // On the step that touches down after a jump this flag is still set, since land() clears it
    // later; ground control resumes on the next step.
    if (!jumping) {
      const Vec3 tangential = body.velocity - n * glm::dot(body.velocity, n);
      body.AddForce(limit(along - tangential), ForceMode::VelocityChange);
      // The slope's pull is cancelled: on ground it can climb the player stands still.
      body.AddForce(-(gravity - n * glm::dot(gravity, n)), ForceMode::Acceleration);
    }
  } else if (onSteepGround_) {
    // Too steep to climb: no push up the slope, the pull slides the player back down.
    const Vec3 downhill = glm::length(Vec3(groundNormal.x, 0, groundNormal.z)) > 1e-5f
                              ? glm::normalize(Vec3(groundNormal.x, 0, groundNormal.z))
                              : Vec3(0);
    // Removes only the part of the speed that points uphill, so a run-up cannot carry the player
    // over a slope past the limit.
    const float uphill = -glm::dot(body.velocity, downhill);
    if (uphill > 0) {
      body.AddForce(downhill * uphill, ForceMode::VelocityChange);
    }
  }
  if (body.velocity.y < -verticalSpeedLimit) {
    body.velocity.y = -verticalSpeedLimit;
  }
}

void FPSRigidBodyWalker::rearmJump(const InputControl& in, float now) {
  // After a jump or landing, the next jump needs the control released and antiBunnyHopFactor
  // seconds since the last landing. Holding the control down therefore does not bounce the player.
  if (!jumpArmed_ && !in.jumpHold && now - landStartTime > antiBunnyHopFactor) {
    jumpArmed_ = true;
  }
}

void FPSRigidBodyWalker::updateJump(float now) {
  const InputControl* in = input();
  if (in == nullptr) {
    return;
  }
  rearmJump(*in, now);
  if (!jumpQueued_ || !allowJumping || !jumpArmed_ || !alive()) {
    return;
  }
  const bool footing = grounded || (swimming && canWaterJump);
  const FPSPlayer* p = player();
  const bool aiming = zoomSpeed || (p != nullptr && p->zoomed);
  const WeaponBehavior* weapon = weaponInHand();
  // The weapon in hand decides whether jumping is allowed while aiming; the walker's own setting
  // applies only with no weapon.
  const bool mayJumpAiming = weapon ? weapon->canJumpZoom : canJumpZoom;
  if (!footing || crouched || prone || climbing || belowWater || !canWaterJump ||
      (aiming && !mayJumpAiming)) {
    return;
  }
  RigidBody& body = *body_;
  jumping = true;
  jumpArmed_ = false;
  if (sprintActive) {
    endSprint(now);
  }
  // Assigned rather than added, so earlier vertical motion does not change the height of the jump.
  body.velocity.y = jumpVelocity();
  if (!jumpSoundPlayed_) {
    playSound(jumpfx, 1);
    jumpSoundPlayed_ = true;
  }
  if (WeaponPivot* pivot = weaponPivot()) {
    pivot->PlayJumpAnim();
  }
  playCameraMotion("CameraJump");
  // Lets updateAirborne() start measuring the fall in this same step.
  grounded = false;
}

void FPSRigidBodyWalker::updateAirborne(float now) {
  const float feetY = capsuleCentre().y - capsule_->height / 2;
  if (grounded) {
    if (airborne_) {
      land(now);
    }
    airborne_ = false;
    falling = false;
    fallingDistance = 0;
    return;
  }
  if (swimming) {
    // Swimming forgets the height already fallen, so leaving the water starts a new measurement.
    airborne_ = false;
    falling = false;
    fallingDistance = 0;
    return;
  }
  if (!airborne_) {
    airborne_ = true;
    airStartTime_ = now;
    fallStartFeetY_ = feetY;
  }
  if (onSteepGround_) {
    fallStartFeetY_ = feetY;  // sliding down a slope is not a fall
  }
  // Keeps the highest point of the feet: leaving at 0, rising to 1 and landing at -3 counts as a
  // drop of 4.
  fallStartFeetY_ = std::max(fallStartFeetY_, feetY);
  fallingDistance = fallStartFeetY_ - feetY;
  falling = body_->velocity.y < 0;
}

void FPSRigidBodyWalker::land(float now) {
  const float drop = fallStartFeetY_ - groundY_;
  // Read before the flag is cleared, as the landing effects below depend on it.
  const bool fromJump = jumping;
  jumping = false;
  jumpArmed_ = false;
  jumpSoundPlayed_ = false;
  landStartTime = now;
  // Past the threshold the whole drop counts, not just the excess: threshold 5, multiplier 2 and a
  // drop of 6 give 12 damage. A drop of exactly 5 does none, nor does landing with the feet in
  // water.
  if (!inWater && drop > fallDamageThreshold) {
    if (FPSPlayer* p = player()) {
      p->ApplyDamage(fallDamageMultiplier * drop, nullptr, false);
    }
  }
  if (fromJump || drop > kLandingDrop) {
    playCameraMotion("CameraLand");
    if (WeaponPivot* pivot = weaponPivot()) {
      pivot->PlayLandAnim();
    }
    if (Footsteps* steps = footsteps_.get()) {
      const StepSurface surface =
          inWater ? StepSurface::Water : steps->groundSurface(transform().position());
      playSound(steps->landingClip(surface), 1);
    }
  }
}

void FPSRigidBodyWalker::updateDrowning(float now) {
  const FPSPlayer* p = player();
  if (!belowWater) {
    // Only a player who had begun to drown gasps on surfacing; a short dive ends silently.
    if (drowning) {
      playSound(gasp, kGaspVolume);
    }
    holdingBreath = false;
    drowning = false;
    underwaterSince_ = -1;
    return;
  }
  // A negative value marks that no dive is being timed. With holdBreathDuration 15, drowning is
  // flagged after 10 s, the first damage comes at 15 s and the next at 16.75 s.
  if (underwaterSince_ < 0) {
    underwaterSince_ = now;
    nextDrownDamage_ = now + holdBreathDuration;
  }
  holdingBreath = true;
  if (p != nullptr && p->invulnerable) {
    return;
  }
  const float under = now - underwaterSince_;
  if (under >= holdBreathDuration / kDrownStartShare) {
    drowning = true;
  }
  // The small tolerance keeps float rounding from delaying a tick by a whole step. Counting on
  // from the due time rather than from now keeps the interval even.
  if (now + 1e-4f >= nextDrownDamage_) {
    nextDrownDamage_ += kDrownDamageInterval;
    if (FPSPlayer* hurt = player()) {
      hurt->ApplyDamage(drownDamage, nullptr, false);
    }
  }
}

// ---- water --------------------------------------------------------------------------

void FPSRigidBodyWalker::onTriggerEnter(Collider& other) {
  WaterZone* zone = other.object().component<WaterZone>();
  if (zone == nullptr) {
    return;
  }
  // Each zone is listed once, however often its entry is reported, so a single exit removes it.
  for (const Ref<WaterZone>& known : waterZones_) {
    if (known.get() == zone) {
      return;
    }
  }
  waterZones_.emplace_back(zone);
}

void FPSRigidBodyWalker::onTriggerExit(Collider& other) {
  const WaterZone* zone = other.object().component<WaterZone>();
  // Order in the list has no meaning, so the last entry can take the removed one's place.
  for (size_t i = 0; i < waterZones_.size(); ++i) {
    if (waterZones_[i].get() == zone) {
      waterZones_[i] = waterZones_.back();
      waterZones_.pop_back();
      return;
    }
  }
}

}  // namespace rl
