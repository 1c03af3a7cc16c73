#pragma once

#include "platform/core/Component.h"

namespace rl {

/// A marker that bobs up and down over a point of interest: each half of the bob drives
/// the object's height 5 m down (or up) over 0.25 s through the tween service, and the end
/// of one half starts the other. Nothing moves until `uptodown` or `downtoup` is first
/// called (by a scene binding or another component).
class MovePointout : public Component {
 public:
  static constexpr const char* kTypeName = "MovePointout";

  // ---- state ----
  /// The height the running half starts from and goes to.
  float from_value = 0;
  float to_value = 0;

  template <class V>
  void fields(V& /*v*/) {}

  template <class M>
  static void methods(M& m) {
    m("uptodown", &MovePointout::uptodown);
    m("downtoup", &MovePointout::downtoup);
    m("updatefunction", &MovePointout::updatefunction);
  }

  /// Down from the current height, then up again.
  void uptodown();
  /// Up from the current height, then down again.
  void downtoup();
  /// One step of a half: the object's height, x and z kept.
  void updatefunction(float v);

 private:
  void half(float change, const char* then);
};

}  // namespace rl
