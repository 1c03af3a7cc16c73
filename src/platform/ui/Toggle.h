#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rl {

/// An on/off switch. Every change of its state, from a tap or from code, reports the
/// new state to its bindings and listeners.
class Toggle : public Selectable {
 public:
  static constexpr const char* kTypeName = "Toggle";

  UiEvent<bool> onValueChanged;

  template <class V>
  void fields(V& v) {
    v("isOn", isOn_);
    v("interactable", interactable_);
    v("onValueChanged", onValueChanged.bindings);
    navigationFields(v);
  }

  bool isOn() const { return isOn_; }
  /// Reports when the state changes; setting the state it already has reports nothing.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  /// A player's tap: flips the switch. Does nothing (false) when it cannot be used.
  bool press();

 private:
  bool isOn_ = false;
};

}  // namespace rl
