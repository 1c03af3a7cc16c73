/*
 * Refuses a widget that is switched off or inactive, then lets the canvas above decide, or accepts
 * without one.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace rl {

bool Selectable::canBeUsed() const {
  if (!interactable_ || !isActiveAndEnabled()) {
    return false;
  }
  const Canvas* canvas = object().componentInParent<Canvas>();
  return canvas == nullptr || canvas->takesInput();
}

}  // namespace rl
