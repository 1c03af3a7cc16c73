#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rl {

/// A push button: a tap reports to its click bindings and listeners.
class Button : public Selectable {
 public:
  static constexpr const char* kTypeName = "Button";

  UiEvent<> onClick;

  template <class V>
  void fields(V& v) {
    v("interactable", interactable_);
    v("onClick", onClick.bindings);
    navigationFields(v);
  }

  /// A player's tap. Does nothing (and returns false) when the button cannot be used.
  bool press();
};

}  // namespace rl
