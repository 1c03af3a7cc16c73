#pragma once

#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class SceneObject;
class SmoothMouseLook;

/// The player's own body model. In first person it shows the legs mesh and a full body
/// that only casts shadows; in third person the whole character. It follows the player's
/// body with the camera's smoothing, turns with it, and plays the animation the movement
/// state calls for on the body and its shadow copy alike.
class VisibleBody : public Component {
 public:
  static constexpr const char* kTypeName = "VisibleBody";

  // ---- designer fields ----
  /// The body model (with the animations) and its shadow copy's animation player.
  Ref<SceneObject> objectWithAnims;
  Ref<Animation> AnimationComponentShadow;
  /// First-person legs, full-body shadow, the body's weapon and its accessory; the
  /// renderers under each are switched.
  Ref<SceneObject> fpSkinnedMesh;
  Ref<SceneObject> shadowSkinnedMesh;
  Ref<SceneObject> weaponMesh;
  Ref<SceneObject> accMesh;
  /// Local position of the shadow mesh's holder in first and third person.
  Vec3 fpShadowMeshPos{0};
  Vec3 tpMeshPos{0};
  float modelStandScale = 1.4f;
  float modelCrouchScale = 1.1f;
  float tpMeshScale = 0.95f;
  float modelPitch = -7;
  float modelPitchRun = -20;
  float modelForward = -0.35f;
  float modelForwardCrouch = -0.3f;
  float modelForwardSwimming = -0.65f;
  float modelUpFP = 1.8f;
  float modelUp = 1.8f;
  float modelUpCrouchFP = 1.1f;
  float modelUpCrouch = 1.1f;
  float modelUpRun = 1.1f;
  float walkAnimSpeed = 1.27f;
  float crouchWalkAnimSpeed = 0.84f;
  float sprintAnimSpeed = 2;
  float strafeAngle = 40;
  float jumpAngle = 30;
  float crouchAngle = 5;
  float idleAngle = -35;
  float idleRight = -0.15f;
  float crouchRight = -0.12f;
  float slerpSpeed = 14;
  float smoothTime = 0.01f;
  float speedUpTime = 30;

  // ---- state ----
  /// Current extra yaw of the model over the player's.
  float rotAngleAmt = 40;
  float modelUpAmt = 1.8f;
  float modelForwardAmt = -0.35f;
  float modelRightMod = 0;
  float modelPitchAmt = -7;
  /// The view's turn, eased (degrees per frame).
  float turnAmt = 0;
  /// The animation playing, and its speed.
  std::string_view currentAnim;
  float animSpeed = 1;
  /// Last frame was in third person.
  bool thirdPerson = false;

  template <class V>
  void fields(V& v) {
    v("objectWithAnims", objectWithAnims);
    v("AnimationComponentShadow", AnimationComponentShadow);
    v("fpSkinnedMesh", fpSkinnedMesh);
    v("shadowSkinnedMesh", shadowSkinnedMesh);
    v("weaponMesh", weaponMesh);
    v("accMesh", accMesh);
    v("fpShadowMeshPos", fpShadowMeshPos);
    v("tpMeshPos", tpMeshPos);
    v("modelStandScale", modelStandScale);
    v("modelCrouchScale", modelCrouchScale);
    v("tpMeshScale", tpMeshScale);
    v("modelPitch", modelPitch);
    v("modelPitchRun", modelPitchRun);
    v("modelForward", modelForward);
    v("modelForwardCrouch", modelForwardCrouch);
    v("modelForwardSwimming", modelForwardSwimming);
    v("modelUpFP", modelUpFP);
    v("modelUp", modelUp);
    v("modelUpCrouchFP", modelUpCrouchFP);
    v("modelUpCrouch", modelUpCrouch);
    v("modelUpRun", modelUpRun);
    v("walkAnimSpeed", walkAnimSpeed);
    v("crouchWalkAnimSpeed", crouchWalkAnimSpeed);
    v("sprintAnimSpeed", sprintAnimSpeed);
    v("strafeAngle", strafeAngle);
    v("jumpAngle", jumpAngle);
    v("crouchAngle", crouchAngle);
    v("idleAngle", idleAngle);
    v("idleRight", idleRight);
    v("crouchRight", crouchRight);
    v("slerpSpeed", slerpSpeed);
    v("smoothTime", smoothTime);
    v("speedUpTime", speedUpTime);
  }

  void start() override;
  void lateUpdate() override;

 private:
  /// What the movement state asks of the model this frame.
  struct Pose {
    std::string_view anim;
    float speed = 1;
    /// The clip keeps its own speed.
    bool clipSpeed = false;
    float fade = 0.25f;
    float yawTarget = 0;
    /// The yaw offset moves at this many degrees per second, or else per frame.
    float yawPerSecond = 0;
    float yawPerFrame = 2;
    float forwardTarget = 0;
    float rightTarget = 0;
    float pitchTarget = 0;
    float upTarget = 0;
    /// The shadow copy keeps to the body's place in the clip.
    bool syncShadow = false;
  };
  Pose choosePose(const FPSRigidBodyWalker& walker, const FPSPlayer* player, bool thirdPersonView,
                  float smoothDelta) const;
  void switchMode(bool thirdPersonView);
  void place(const FPSRigidBodyWalker& walker, const CameraControl* rig, bool thirdPersonView,
             float deltaTime, float smoothDelta);
  void playPose(const Pose& pose);
  /// First person: the full body casts shadows only; third person: it is seen.
  static void setShadowsOnly(SceneObject* holder, bool shadowsOnly);
  static void setShown(SceneObject* holder, bool shown);

  Vec3 position_{0};
  Vec3 velocity_{0};
  bool modeKnown_ = false;
};

}  // namespace rl
