#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class Animation;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Engine;
class PlayerWeapons;
class WeaponBehavior;
class Ironsights;
class SceneObject;
class SmoothMouseLook;
class VerticalBob;

/// The camera rig on the main camera. It places the camera every frame — at the
/// player's head in first person, following the body with light smoothing, shifted and
/// rolled by leaning, tilted by strafing, turning and the head bob, dipped on landing —
/// or orbits the player in third person. Other components reach the player and the
/// weapon holder through it.
class CameraControl : public Component {
 public:
  static constexpr const char* kTypeName = "CameraControl";

  // ---- designer fields ----
  /// The player object ("FPS Player").
  Ref<SceneObject> playerObj;
  /// The weapon holder below the camera.
  Ref<SceneObject> weaponObj;
  /// First-person offsets: sideways along the player's right axis, and up.
  float dampOriginX = 0;
  float dampOriginY = 0;
  /// Smoothing time of the follow point.
  float camSmoothSpeed = 0.075f;
  /// Speed at which roll and tilt return to level.
  float returnSpeedAmt = 4;
  float landTime = 0.35f;
  float landAmt = 20;
  bool allowThirdPerson = true;
  float minZoom = 1.45f;
  float maxZoom = 10;
  float verticalMin = -25;
  float verticalMax = 85;
  float horizontalRotateSpeed = 5;
  float verticalRotateSpeed = 5;
  /// Third-person sideways and height offset.
  Vec2 offset{0.5f, 1.27f};
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  /// Layers that block the third-person camera.
  int clipMask = 1;
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;

  // ---- state ----
  float lerpSpeedAmt = 0;
  /// Game time of the last scripted move of the player.
  float movingTime = -10;
  /// Angle rates driven by the camera's own clips; zero while none plays.
  float CameraYawAmt = 0;
  float CameraPitchAmt = 0;
  float CameraRollAmt = 0;
  /// Head-bob angles (pitch, yaw, roll) added to the camera's tilt.
  Vec3 bobAngles{0};
  bool landState = false;
  float landStartTime = 0;
  float landElapsedTime = 0;
  float landValue = 0;
  float gunDown = 0;
  bool thirdPersonActive = false;
  /// On the way back from third person: the distance closes, then first person resumes.
  bool tpSwitching = false;
  /// Third person was entered and its start values taken.
  bool tpState = false;
  /// The look input orbits the third-person camera (the weapons hold fire meanwhile).
  bool rotating = false;
  /// Orbiting round a player who stands still and does not fire: the body stays as it is.
  bool idleRotating = false;
  /// The orbit was turned away from the view and swings back once orbiting ends.
  bool rotated = false;
  /// The orbit angles were taken from the view on entering third person.
  bool angleState = false;
  float tpPressTime = 0;
  /// The camera-toggle press under way may still switch on release.
  bool tpPressState = true;
  Vec2 offsetAmt{0};
  /// Orbit angles of the third-person camera (yaw, pitch; degrees).
  float orbitX = 0;
  float orbitY = 0;
  /// The third-person distance asked for (scroll), and the one in use.
  float zoomDistance = 0;
  float currentDistance = 0;
  /// The smoothed line-of-sight correction (negative: nearer).
  float lineOfSightAmt = 0;
  /// The camera is under water (set by water zones).
  bool viewUnderwater = false;

  template <class V>
  void fields(V& v) {
    v("playerObj", playerObj);
    v("weaponObj", weaponObj);
    v("dampOriginX", dampOriginX);
    v("dampOriginY", dampOriginY);
    v("camSmoothSpeed", camSmoothSpeed);
    v("returnSpeedAmt", returnSpeedAmt);
    v("landTime", landTime);
    v("landAmt", landAmt);
    v("allowThirdPerson", allowThirdPerson);
    v("minZoom", minZoom);
    v("maxZoom", maxZoom);
    v("verticalMin", verticalMin);
    v("verticalMax", verticalMax);
    v("horizontalRotateSpeed", horizontalRotateSpeed);
    v("verticalRotateSpeed", verticalRotateSpeed);
    v("offset", offset);
    v("sphereSizeTpCol", sphereSizeTpCol);
    v("rayTestPadding", rayTestPadding);
    v("clipMask", clipMask);
    v("fpZoomHeadHeight", fpZoomHeadHeight);
    v("tpModeSwitchZoomDist", tpModeSwitchZoomDist);
    // Driven by the camera's own clips, so listed where clips can reach them.
    v("CameraYawAmt", CameraYawAmt);
    v("CameraPitchAmt", CameraPitchAmt);
    v("CameraRollAmt", CameraRollAmt);
  }

  void start() override;
  void lateUpdate() override;

  /// Wraps the angle into -360..360 and clamps it to min..max.
  static float ClampAngle(float angle, float min, float max);

  /// The rig on the engine's main camera (the way every part reaches the player), or null.
  static CameraControl* main(Engine& engine);
  /// The inventory on the weapon holder, or null.
  PlayerWeapons* weapons() const;
  /// The weapon in hand, or null.
  WeaponBehavior* weaponInHand() const;
  /// How much nearer than the zoom distance the third-person camera must sit so that a
  /// sphere cast from the target along `direction` stays clear (0 when clear).
  float AdjustLineOfSight(const Vec3& target, const Vec3& direction);

  /// The follow point of the camera (the smoothed player position, before offsets).
  const Vec3& followPoint() const { return followPoint_; }
  /// The camera's tilt over the view's rotation (lean, strafe and turn roll, the clips).
  const Quat& tilt() const { return tilt_; }
  /// A shot's kick: the view turns by `degrees` (pitch, yaw, roll) at once and eases back
  /// with the rest of the tilt.
  void kickView(const Vec3& degrees) { tilt_ = tilt_ * quatFromEuler(degrees); }

 private:
  /// The player components this rig reads, found afresh each frame (any may be missing).
  struct Parts {
    FPSRigidBodyWalker* walker = nullptr;
    Ironsights* ironsights = nullptr;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    VerticalBob* verticalBob = nullptr;
    SmoothMouseLook* look = nullptr;
    Animation* animation = nullptr;
  };
  Parts findParts() const;
  /// Where the player's body is this frame.
  Vec3 followTargetPosition() const;
  void readCameraToggle(const Parts& parts, float now, float deltaTime);
  void enterThirdPerson(const Parts& parts);
  void placeFirstPerson(const Parts& parts, float deltaTime);
  void placeThirdPerson(const Parts& parts, float deltaTime, float smoothDelta, float timeScale);
  void updateLandingDip(const Parts& parts, float now, float deltaTime);
  /// The gun sway follows the view again (first person) or rests (third person).
  void setGunSwayActive(bool active);

  Vec3 followPoint_{0};
  Vec3 followVelocity_{0};
  Quat tilt_ = kIdentity;
  Quat orbitRotation_ = kIdentity;
  float lineOfSightVelocity_ = 0;
  bool toggleWasHeld_ = false;
  bool airborne_ = false;
  bool placed_ = false;
};

}  // namespace rl
