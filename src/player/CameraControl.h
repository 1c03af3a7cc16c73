#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class SceneObject;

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
  bool tpSwitching = false;
  /// The look input orbits the third-person camera (the weapons hold fire meanwhile).
  bool rotating = false;
  float tpPressTime = 0;
  bool tpPressState = true;
  Vec2 offsetAmt{0};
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
  }

  /// Wraps the angle into -360..360 and clamps it to min..max.
  static float ClampAngle(float angle, float min, float max);
  /// How much nearer than the zoom distance the third-person camera must sit so that a
  /// sphere cast from the target along `direction` stays clear (0 when clear).
  float AdjustLineOfSight(const Vec3& target, const Vec3& direction);
};

}  // namespace rl
