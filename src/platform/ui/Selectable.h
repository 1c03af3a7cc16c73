#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rl {

/// What the widgets a player can use (buttons, toggles, sliders) share: an interactable
/// switch, the rule for whether a tap reaches them, and the neighbours the keyboard's and
/// pad's focus moves to from them.
class Selectable : public Component {
 public:
  /// Where the focus goes from this widget in each direction. Left empty, the nearest
  /// usable widget that way on the screen; a neighbour that cannot be used now is passed
  /// over the same way.
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  /// A player can use the widget now: its object is active, the widget enabled and
  /// interactable, and the canvas above it (if any) takes input.
  bool canBeUsed() const;

 protected:
  /// The neighbour fields, for each widget's field list.
  template <class V>
  void navigationFields(V& v) {
    v("selectOnUp", selectOnUp);
    v("selectOnDown", selectOnDown);
    v("selectOnLeft", selectOnLeft);
    v("selectOnRight", selectOnRight);
  }

  bool interactable_ = true;
};

}  // namespace rl
