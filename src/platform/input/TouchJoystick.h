#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// An on-screen stick of the touch controls. The front end reports how far the finger is
/// from the stick's centre; the stick writes the deflection, at most 1 long, to two
/// named axes of the input kit ("Joystick Move X"/"Joystick Move Y" or the look pair).
class TouchJoystick : public Component {
 public:
  static constexpr const char* kTypeName = "TouchJoystick";

  std::string axisX;
  std::string axisY;
  /// Finger distance from the centre, in pixels, that counts as full deflection.
  float radius = 0;

  template <class V>
  void fields(V& v) {
    v("axisX", axisX);
    v("axisY", axisY);
    v("radius", radius);
  }
  template <class M>
  static void methods(M& m) {
    m("PointerUp", &TouchJoystick::pointerUp);
  }

  /// The finger is `offset` pixels from the centre (y up).
  void drag(Vec2 offset);
  /// The finger left the stick: both axes back to 0.
  void pointerUp();

  Vec2 deflection() const { return deflection_; }

  void onDisable() override;

 private:
  void write(Vec2 value);

  Vec2 deflection_{0, 0};
};

}  // namespace rl
