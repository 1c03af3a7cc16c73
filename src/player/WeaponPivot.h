#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class SceneObject;
class Transform;

/// On the weapon holder's pivot: dead-zone aiming (the look input turns the gun inside a
/// box before the view follows), and the gun's step, jump and landing motions.
class WeaponPivot : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponPivot";

  // ---- designer fields ----
  /// Forbids dead-zone aiming.
  bool noDeadzoneAiming = true;
  /// The look input moves the gun inside a box instead of turning the view.
  bool deadzoneLooking = false;
  /// Dead-zone aiming also while aimed.
  bool deadzoneZooming = false;
  /// The gun leads view turns.
  bool swayLeadingMode = false;
  bool swayLeadingFollowCrosshair = true;
  float horizontalSpeed = 1;
  float verticalSpeed = 1;
  float swayAmount = 1;
  float neutralSpeed = 0.2f;
  float animSpeed = 1;
  float maxFreeAimFOV = 15;
  /// The point the gun turns about.
  Ref<SceneObject> pivot;

  // ---- state ----
  bool wasDeadzoneZooming = false;
  float x = 0;
  float y = 0;
  float sumX = 0;
  float sumY = 0;
  bool dzSprintState = false;
  bool dzProneState = false;
  bool dzClimbState = false;
  bool dzAimState = false;
  bool dzZoomState = false;
  /// The child's signed pitch this frame.
  float cameraParentYaw = 0;

  template <class V>
  void fields(V& v) {
    v("noDeadzoneAiming", noDeadzoneAiming);
    v("deadzoneLooking", deadzoneLooking);
    v("deadzoneZooming", deadzoneZooming);
    v("swayLeadingMode", swayLeadingMode);
    v("swayLeadingFollowCrosshair", swayLeadingFollowCrosshair);
    v("horizontalSpeed", horizontalSpeed);
    v("verticalSpeed", verticalSpeed);
    v("swayAmount", swayAmount);
    v("neutralSpeed", neutralSpeed);
    v("animSpeed", animSpeed);
    v("maxFreeAimFOV", maxFreeAimFOV);
    v("pivot", pivot);
  }

  template <class M>
  static void methods(M& m) {
    m("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming);
    m("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode);
  }

  void start() override;
  void update() override;

  /// The gun's step motion, once per step of the head bob.
  void PlayAnim();
  void PlayJumpAnim();
  void PlayLandAnim();
  void ToggleDeadzoneZooming();
  void ToggleSwayLeadingMode();

 private:
  /// What the pivot reads this frame; any part may be missing.
  struct Parts;
  Parts findParts() const;
  void updateMode(const Parts& parts, float now);
  void easeToNeutral(float neutralYaw, float neutralPitch, float smoothDelta);
  /// Restarts one of the Bob object's clips (only when it lists it).
  void restartMotion(const char* clip, float speed, float fade);
  /// The player's reticle fully transparent.
  void hideReticle(const Parts& parts);
  /// The child the pivot pitches (the "Aim" object: its first child other than the pivot
  /// point), or null.
  Transform* child() const;

  Vec3 restPosition_{0};
  Vec3 childRestPosition_{0};
  float xVelocity_ = 0;
  float yVelocity_ = 0;
  /// Deadzone looking was in force last frame.
  bool dzState_ = false;
};

}  // namespace rl
