/*
 * Routes a tap through setIsOn, which stores the new state before listeners hear of it.
 */
#include "platform/ui/Toggle.h"

namespace rl {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) {
    return;
  }
  isOn_ = on;
  onValueChanged.invoke(isOn_);
}

bool Toggle::press() {
  if (!canBeUsed()) {
    return false;
  }
  setIsOn(!isOn_);
  return true;
}

}  // namespace rl
