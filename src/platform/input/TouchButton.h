#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// An on-screen button of the touch controls. The front end (or a UI binding) reports the
/// finger going down and up; the button feeds the named control of the input kit, so the
/// game reads it like any other button.
class TouchButton : public Component {
 public:
  static constexpr const char* kTypeName = "TouchButton";

  /// The control it drives, one of the input kit's button names ("Fire", "Jump", …).
  std::string buttonName;

  template <class V>
  void fields(V& v) {
    v("buttonName", buttonName);
  }
  template <class M>
  static void methods(M& m) {
    m("PointerDown", &TouchButton::pointerDown);
    m("PointerUp", &TouchButton::pointerUp);
    m("Click", &TouchButton::click);
  }

  void pointerDown();
  void pointerUp();
  /// Down and up in one touch: held for one frame.
  void click();

  bool pressed() const { return pressed_; }

  /// A button hidden under a finger must not stay held.
  void onDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace rl
