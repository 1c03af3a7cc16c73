#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class AudioSource;
class CapsuleCollider;
class Footsteps;
class FPSPlayer;
class InputControl;
class RigidBody;
class WaterZone;
class WeaponBehavior;
class WeaponPivot;
struct RaycastHit;

/// Moves the player's physics body (a capsule on a RigidBody) on the physics step:
/// walking, sprinting with stamina, crouching, going prone, leaning, jumping, falling
/// with fall damage, swimming and drowning. Its public state is what the camera, the
/// aiming, the weapons and the player's vitals read each frame.
///
/// The body moves only on physics steps; `interpolatedPosition()` is where it is drawn
/// between them. The capsule should carry no friction (the walker sets its body's to 0 at
/// start) so it slides along walls and crate edges; on ground it can climb the walker
/// cancels the slope's pull, so a player who lets go stands still.
class FPSRigidBodyWalker : public Component {
 public:
  static constexpr const char* kTypeName = "FPSRigidBodyWalker";

  // ---- designer fields: speeds ----
  float walkSpeed = 4;
  float sprintSpeed = 9;
  float swimSpeed = 4;
  float jumpSpeed = 4;
  float climbSpeed = 4;
  /// Movement multiplier (bullet time raises it).
  float moveSpeedMult = 1;
  float diagonalStrafeAmt = 0.7071f;
  float backwardSpeedPercentage = 0.6f;
  float crouchSpeedPercentage = 0.55f;
  float proneSpeedPercentage = 0.45f;
  float strafeSpeedPercentage = 0.8f;
  float zoomSpeedPercentage = 0.6f;
  float InputLerpSpeed = 12;
  float maxVelocityChange = 5;
  float verticalSpeedLimit = 9;
  // ---- designer fields: sprint ----
  bool allowSprinting = true;
  float sprintDelay = 0.4f;
  bool limitedSprint = true;
  float staminaForSprint = 5;
  bool sprintRegenWait = true;
  float sprintRegenTime = 3;
  bool forwardSprintOnly = true;
  bool catchBreathSound = true;
  // ---- designer fields: stances, lean, jump, falls, water ----
  bool allowJumping = true;
  bool allowLeaning = true;
  float leanDistance = 0.75f;
  float standLeanAmt = 1;
  float crouchLeanAmt = 1;
  float holdBreathDuration = 15;
  float drownDamage = 7;
  float slopeLimit = 40;
  float fallDamageThreshold = 5.5f;
  float fallDamageMultiplier = 2;
  float antiBunnyHopFactor = 0.35f;
  float standingCamHeight = 0.89f;
  float crouchingCamHeight = 0.45f;
  float proneCamHeight = -0.2f;
  float standingCapsuleheight = 2;
  float crouchingCapsuleHeight = 1.25f;
  /// Capsule height lying down (never below the capsule's width).
  float proneCapsuleHeight = 0.9f;
  /// The lean collider's height standing and crouched.
  float leanColliderHeight = 1.5f;
  float leanColliderCrouchHeight = 0.75f;
  /// How far below the surface the body's centre floats when swimming.
  float swimFloatDepth = 0.5f;
  /// Jumping while aiming with no weapon in hand (the weapon in hand decides otherwise,
  /// by its own canJumpZoom).
  bool canJumpZoom = true;
  /// Layers that block leaning and stand on.
  int clipMask = 1;
  AudioClipPtr jumpfx;
  AudioClipPtr catchBreath;
  AudioClipPtr gasp;

  // ---- state read by the other player components ----
  bool grounded = false;
  bool jumping = false;
  bool falling = false;
  /// How far the player has dropped since the fall began (metres).
  float fallingDistance = 0;
  bool crouched = false;
  bool prone = false;
  /// Sprinting this step.
  bool sprintActive = false;
  /// Sprint is allowed and wanted (the sway and bob read it).
  bool canRun = false;
  bool swimming = false;
  /// The feet are in water (a water zone with its surface above them).
  bool inWater = false;
  /// The head is under water.
  bool belowWater = false;
  bool holdingBreath = false;
  bool drowning = false;
  bool climbing = false;
  /// The player is moving (non-zero input and speed).
  bool moving = false;
  /// Movement input in use, -1..1 each (zeroed on death and restart).
  float inputX = 0;
  float inputY = 0;
  /// Requested lean (-leanDistance..leanDistance, left negative) and its smoothed value.
  float leanAmt = 0;
  float leanPos = 0;
  /// Camera height above the body's centre for the stance, eased (the head bob adds to it).
  float midPos = 0.89f;
  /// Smoothing time of the camera height.
  float camDampSpeed = 0.1f;
  /// Extra reach of the use ray for the stance.
  float playerHeightMod = 0;
  /// Aiming: movement at aiming speed (set by the aiming component).
  bool zoomSpeed = false;
  /// The weapon is lowered (sprinting, climbing).
  bool hideWeapon = false;
  /// The player carries a physics object, and when they last let one go.
  bool holdingObject = false;
  float dropTime = -10;
  /// Game time at which the last landing began, and the last sprint ended.
  float landStartTime = -10;
  float sprintStopTime = -10;
  /// Step sounds are left to the climbing feedback.
  bool noClimbingSfx = false;
  /// Jump and landing motions are played on the weapon pivot.
  bool jumpingAnims = true;
  bool canWaterJump = true;
  /// A component that teleports the player writes this; the look snaps for a moment.
  float playerMovedTime = -10;
  /// Sprint time left (seconds) and the object stood on.
  float sprintStamina = 5;
  Ref<SceneObject> groundObject;
  /// Upward normal of the ground stood on (or last touched).
  Vec3 groundNormal{0, 1, 0};

  template <class V>
  void fields(V& v) {
    v("walkSpeed", walkSpeed);
    v("sprintSpeed", sprintSpeed);
    v("swimSpeed", swimSpeed);
    v("jumpSpeed", jumpSpeed);
    v("climbSpeed", climbSpeed);
    v("moveSpeedMult", moveSpeedMult);
    v("diagonalStrafeAmt", diagonalStrafeAmt);
    v("backwardSpeedPercentage", backwardSpeedPercentage);
    v("crouchSpeedPercentage", crouchSpeedPercentage);
    v("proneSpeedPercentage", proneSpeedPercentage);
    v("strafeSpeedPercentage", strafeSpeedPercentage);
    v("zoomSpeedPercentage", zoomSpeedPercentage);
    v("InputLerpSpeed", InputLerpSpeed);
    v("maxVelocityChange", maxVelocityChange);
    v("verticalSpeedLimit", verticalSpeedLimit);
    v("allowSprinting", allowSprinting);
    v("sprintDelay", sprintDelay);
    v("limitedSprint", limitedSprint);
    v("staminaForSprint", staminaForSprint);
    v("sprintRegenWait", sprintRegenWait);
    v("sprintRegenTime", sprintRegenTime);
    v("forwardSprintOnly", forwardSprintOnly);
    v("catchBreathSound", catchBreathSound);
    v("allowJumping", allowJumping);
    v("allowLeaning", allowLeaning);
    v("leanDistance", leanDistance);
    v("standLeanAmt", standLeanAmt);
    v("crouchLeanAmt", crouchLeanAmt);
    v("holdBreathDuration", holdBreathDuration);
    v("drownDamage", drownDamage);
    v("slopeLimit", slopeLimit);
    v("fallDamageThreshold", fallDamageThreshold);
    v("fallDamageMultiplier", fallDamageMultiplier);
    v("antiBunnyHopFactor", antiBunnyHopFactor);
    v("standingCamHeight", standingCamHeight);
    v("crouchingCamHeight", crouchingCamHeight);
    v("proneCamHeight", proneCamHeight);
    v("standingCapsuleheight", standingCapsuleheight);
    v("crouchingCapsuleHeight", crouchingCapsuleHeight);
    v("proneCapsuleHeight", proneCapsuleHeight);
    v("leanColliderHeight", leanColliderHeight);
    v("leanColliderCrouchHeight", leanColliderCrouchHeight);
    v("swimFloatDepth", swimFloatDepth);
    v("canJumpZoom", canJumpZoom);
    v("clipMask", clipMask);
    v("jumpfx", jumpfx);
    v("catchBreath", catchBreath);
    v("gasp", gasp);
  }

  template <class M>
  static void methods(M& m) {
    m("stopMoving", &FPSRigidBodyWalker::stopMoving);
  }

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  /// Stops the player where they stand: no input, no sprint (death and restart).
  void stopMoving();

  /// The body's position blended between its last two physics poses by how far this frame
  /// is into the next physics step: where the camera and the body model are drawn.
  Vec3 interpolatedPosition() const;
  /// The jump's upward speed: sqrt(2 x jumpSpeed x |gravity|).
  float jumpVelocity() const;

  /// The body capsule, the lean collider (on while leaning) and its object, the lean
  /// object characters aim at when the player leans out of cover; null when missing.
  CapsuleCollider* capsule() const;
  CapsuleCollider* leanCollider() const;
  SceneObject* leanObj() const;

 private:
  enum class Stance { Stand, Crouch, Prone };

  InputControl* input() const;
  FPSPlayer* player() const;
  bool alive() const;
  /// The capsule's centre and the centres of its lower and upper end spheres (world).
  Vec3 capsuleCentre() const;
  float checkRadius() const;
  Vec3 lowerCheckPoint() const;
  Vec3 upperCheckPoint() const;
  float gravityAmount() const;
  /// The camera rig's animation on the main camera, or null.
  void playCameraMotion(const char* clip) const;
  /// The weapon pivot that plays the gun's jump and landing motions, or null.
  WeaponPivot* weaponPivot() const;
  void playSound(const AudioClipPtr& clip, float volume);

  void readMoveInput(float dt);
  void turnToView();
  void checkWater();
  void checkGround();
  void carryWithGround();
  void updateStance();
  bool headRoomFor(float height) const;
  void setCapsuleHeight(float height);
  void updateSprint(float dt, float now);
  void endSprint(float now);
  void updateSpeed(float dt);
  void move(float dt);
  void rearmJump(const InputControl& in, float now);
  void updateJump(float now);
  void updateAirborne(float now);
  void land(float now);
  void updateDrowning(float now);
  void updateLean(float dt);
  /// The weapon's reload when sprint ends with the reload control held.
  void checkForReload();
  /// The behaviour of the weapon in hand, or null.
  WeaponBehavior* weaponInHand() const;

  Ref<RigidBody> body_;
  Ref<CapsuleCollider> capsule_;
  Ref<Footsteps> footsteps_;
  Ref<AudioSource> audio_;
  Ref<CapsuleCollider> leanCollider_;
  std::vector<Ref<WaterZone>> waterZones_;
  Stance stance_ = Stance::Stand;
  float speedAmt_ = 4;
  float zoomFactor_ = 1, crouchFactor_ = 1, proneFactor_ = 1, backFactor_ = 1, strafeFactor_ = 1;
  bool sprintExhausted_ = false;
  bool sprintForward_ = false;
  bool jumpArmed_ = true;
  bool jumpQueued_ = false;
  uint64_t jumpPressFrame_ = 0;
  bool jumpSoundPlayed_ = false;
  bool airborne_ = false;
  float airStartTime_ = 0;
  float fallStartFeetY_ = 0;
  bool onSteepGround_ = false;
  float groundY_ = 0;
  Vec3 lastGroundPos_{0};
  float waterSurfaceY_ = 0;
  float underwaterSince_ = -1;
  float nextDrownDamage_ = 0;
  float leanVelocity_ = 0;
  float midPosVelocity_ = 0;
  Vec3 stepStartPos_{0};
  bool stepped_ = false;
};

}  // namespace rl
