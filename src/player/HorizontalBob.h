#pragma once

#include "platform/core/Component.h"

namespace rl {

/// The head's side-to-side bob on the player: the same step phase as the vertical bob at
/// its own speed, giving a sideways offset for the gun and view. The aiming component
/// writes the speed and amount for the stance each frame.
class HorizontalBob : public Component {
 public:
  static constexpr const char* kTypeName = "HorizontalBob";

  // ---- written each frame by the aiming component (stance table) ----
  float bobbingSpeed = 12;
  float bobbingAmount = 0.05f;

  // ---- state ----
  float timer = 0;
  /// This frame's bob offset along the player's right.
  float translateChange = 0;
  /// The sideways offset, smoothed.
  float dampOrg = 0;
  float dampVelocity = 0;

  template <class V>
  void fields(V& v) {
    v("bobbingSpeed", bobbingSpeed);
    v("bobbingAmount", bobbingAmount);
  }

  void update() override;
};

}  // namespace rl
