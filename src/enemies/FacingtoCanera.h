#pragma once

#include "platform/core/Component.h"
#include "platform/render/TextMesh.h"

namespace rl {

/// The small health bar over a soldier's head (on "powerbar/redbar"): its length shows the
/// hit points left and it turns to face the main camera, with the figures as text.
class FacingtoCanera : public Component {
 public:
  static constexpr const char* kTypeName = "FacingtoCanera";

  /// Fill fraction.
  float power = 1;
  /// The full value and the current one.
  float TotalPoint = 200;
  float hitpoint = 200;
  /// Shows "hit points/full".
  Ref<TextMesh> TextPower;

  template <class V>
  void fields(V& v) {
    v("power", power);
    v("TotalPoint", TotalPoint);
    v("hitpoint", hitpoint);
    v("TextPower", TextPower);
  }

  template <class M>
  static void methods(M& m) {
    m("powerbarset", &FacingtoCanera::powerbarset);
  }

  void lateUpdate() override;

  /// Writes the current value into the bar and its text.
  void powerbarset(float f_hitpoint);
};

}  // namespace rl
