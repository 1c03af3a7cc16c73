#pragma once

#include "platform/core/Component.h"

namespace rl {

/// On the weapon holder: the gun lags behind the view's turns and rolls with the step,
/// more loosely while walking than while aiming. Writes the aiming's side and raise
/// offsets and turns the holder (roll and pitch with the view's turns, yaw and roll with
/// the step).
class GunSway : public Component {
 public:
  static constexpr const char* kTypeName = "GunSway";

  // ---- designer fields ----
  float dampSpeed = 0.001f;
  float swingAmt = 0.035f;
  float swingSpeed = 9;
  float gunBobRoll = 10;
  float gunBobYaw = 16;
  float swayAmount = 1;
  float rollSwayAmount = 1;
  float walkBobYawAmount = 1;
  float walkBobRollAmount = 1;
  float sprintBobYawAmount = 1;
  float sprintBobRollAmount = 1;

  // ---- state ----
  /// Dead-zone aiming: the gun follows the look input instead of lagging.
  bool dzAiming = false;
  /// The sway amount the scene set (dead-zone aiming may zero swayAmount meanwhile).
  float swayAmountDefault = 1;

  template <class V>
  void fields(V& v) {
    v("dampSpeed", dampSpeed);
    v("swingAmt", swingAmt);
    v("swingSpeed", swingSpeed);
    v("gunBobRoll", gunBobRoll);
    v("gunBobYaw", gunBobYaw);
    v("swayAmount", swayAmount);
    v("rollSwayAmount", rollSwayAmount);
    v("walkBobYawAmount", walkBobYawAmount);
    v("walkBobRollAmount", walkBobRollAmount);
    v("sprintBobYawAmount", sprintBobYawAmount);
    v("sprintBobRollAmount", sprintBobRollAmount);
  }

  void start() override;
  void onEnable() override;
  void update() override;

 private:
  /// The view's yaw and pitch followed closely (the lag) and loosely (the holder's turn).
  float lastYaw_ = 0;
  float lastPitch_ = 0;
  float lastYawVelocity_ = 0;
  float lastPitchVelocity_ = 0;
  float turnYaw_ = 0;
  float turnPitch_ = 0;
  float turnYawVelocity_ = 0;
  float turnPitchVelocity_ = 0;
  /// The holder's roll and pitch from the view's turns (degrees).
  float roll_ = 0;
  float pitch_ = 0;
  /// The view angles have been taken since the sway was switched on.
  bool referenced_ = false;
};

}  // namespace rl
