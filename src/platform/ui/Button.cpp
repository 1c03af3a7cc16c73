/*
 * Fires the click event only while the button can be used.
 */
#include "platform/ui/Button.h"

namespace rl {

bool Button::press() {
  if (!canBeUsed()) {
    return false;
  }
  onClick.invoke();
  return true;
}

}  // namespace rl
