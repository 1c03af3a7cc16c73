#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// Turns the look input into the view's yaw and pitch, within their limits, with the
/// weapons' recoil folded in and the turning speed of the sniper scope.
class SmoothMouseLook : public Component {
 public:
  static constexpr const char* kTypeName = "SmoothMouseLook";

  // ---- designer fields ----
  /// Base turning speed; the player's sensitivity setting is added to it.
  float sensitivity = 4;
  float smoothSpeed = 0.35f;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -85;
  float maximumY = 85;
  bool invertVerticalLook = false;

  // ---- state ----
  /// Turning speed in use this frame.
  float sensitivityAmt = 4;
  /// Yaw and pitch of the view, degrees.
  float rotationX = 0;
  float rotationY = 0;
  /// Recoil still to be folded into the view (written by the weapons).
  float recoilX = 0;
  float recoilY = 0;
  /// Deadzone aiming: the gun aims inside a box and the view turns only at its edges.
  bool dzAiming = false;
  /// The camera is in third person (the orbit takes the look input).
  bool thirdPerson = false;
  /// Game time of the last scripted move of the player: the view snaps to its target
  /// for a moment afterwards.
  float playerMovedTime = -10;
  /// The view's smoothed horizontal turn of the last frame (degrees per frame), read by
  /// the body model to play its turning steps.
  float horizontalTurn = 0;
  /// The view's rotation before the camera rig's tilt: yaw and pitch smoothed, no roll.
  Quat viewRotation = kIdentity;
  /// The rotation the view started with; yaw and pitch turn it.
  Quat originalRotation = kIdentity;

  template <class V>
  void fields(V& v) {
    v("sensitivity", sensitivity);
    v("smoothSpeed", smoothSpeed);
    v("minimumX", minimumX);
    v("maximumX", maximumX);
    v("minimumY", minimumY);
    v("maximumY", maximumY);
    v("invertVerticalLook", invertVerticalLook);
    // Recomputed every frame; listed so the turning speed in use can be read by name.
    v("sensitivityAmt", sensitivityAmt);
  }

  void start() override;
  void update() override;

  /// The turning speed the sniper scope gives at a field of view, or `previous` above 25
  /// (a gun without the scope keeps the normal speed).
  static float scopeSensitivity(int fov, float previous);
  /// The view's rotation for a yaw and pitch (degrees) from the starting rotation.
  Quat targetRotation(float yaw, float pitch) const;

  /// Forgets recoil and the stored rotations, taking the view's yaw and pitch as they are
  /// (on returning from third person).
  void resetRotation(float yaw, float pitch);
};

}  // namespace rl
