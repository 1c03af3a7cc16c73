#pragma once

#include "platform/core/Component.h"

namespace rl {

/// The root of a screen of widgets. It covers the whole screen; its ray caster switch
/// decides whether taps reach the buttons, toggles and sliders below it.
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";

  bool raycasterEnabled = true;
  /// Canvases with a higher order are drawn over lower ones.
  int sortingOrder = 0;

  template <class V>
  void fields(V& v) {
    v("raycasterEnabled", raycasterEnabled);
    v("sortingOrder", sortingOrder);
  }
  template <class M>
  static void methods(M& m) {
    m("SetRaycasterEnabled", &Canvas::SetRaycasterEnabled);
  }

  void SetRaycasterEnabled(bool enabled) { raycasterEnabled = enabled; }
  /// True when taps reach the widgets below: drawn (enabled, active) and ray caster on.
  bool takesInput() const { return raycasterEnabled && isActiveAndEnabled(); }
};

}  // namespace rl
