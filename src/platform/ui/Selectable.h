#pragma once

#include "platform/core/Component.h"

namespace rl {

/// What the widgets a player can use (buttons, toggles, sliders) share: an interactable
/// switch, and the rule for whether a tap reaches them.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  /// A player can use the widget now: its object is active, the widget enabled and
  /// interactable, and the canvas above it (if any) takes input.
  bool canBeUsed() const;

 protected:
  bool interactable_ = true;
};

}  // namespace rl
