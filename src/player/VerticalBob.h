#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class WeaponPivot;

/// The head's up-and-down bob on the player: a step phase that runs while the player
/// walks on the ground (one step sound each round), the camera height it gives over the
/// walker's stance height, and the bob's pitch, roll and yaw for the gun and view. Standing
/// still the head breathes gently; swimming it bobs on the water. The aiming component
/// writes the speed and amounts for the stance each frame.
class VerticalBob : public Component {
 public:
  static constexpr const char* kTypeName = "VerticalBob";

  // ---- written each frame by the aiming component (stance table) ----
  float bobbingSpeed = 12;
  float bobbingAmount = 0.11f;
  float pitchingAmount = 0.0175f;
  float rollingAmount = 0.01f;
  float yawingAmount = 0.01f;

  // ---- state ----
  /// The step phase (0..2π) and the half-speed phase of roll and yaw.
  float timer = 0;
  float rollTimer = 0;
  /// This frame's bob offset along up.
  float translateChange = 0;
  /// The bob's angles this frame (degrees-scale amounts for the gun and view).
  float bobPitch = 0;
  float bobRoll = 0;
  float bobYaw = 0;
  /// The camera's height above the player's origin: stance height plus the bob, smoothed.
  float dampOrg = 0.89f;
  float dampVelocity = 0;
  /// Steps taken so far (rounds of the step phase), and the step sounds asked for.
  int stepCount = 0;
  int stepSounds = 0;

  template <class V>
  void fields(V& v) {
    v("bobbingSpeed", bobbingSpeed);
    v("bobbingAmount", bobbingAmount);
    v("pitchingAmount", pitchingAmount);
    v("rollingAmount", rollingAmount);
    v("yawingAmount", yawingAmount);
  }

  void start() override;
  void update() override;

 private:
  /// One step: the step sound (unless climbing feedback has it) and the gun's step motion.
  void takeStep();
  /// Asks the player's footstep component for one step sound.
  void playStepSound();
  /// The weapon pivot's motion for one step, when the pivot is switched on.
  void playPivotStepMotion();
  /// The weapon pivot below the camera rig's weapon holder, or null.
  WeaponPivot* weaponPivot() const;
};

}  // namespace rl
