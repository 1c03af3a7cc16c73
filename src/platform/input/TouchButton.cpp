/*
 * Turns finger events into writes to the input service, using pressed_ to pair each press with one
 * release.
 */
#include "platform/input/TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace rl {

void TouchButton::pointerDown() {
  Input* input = engine().service<Input>();
  if (input == nullptr || pressed_) {
    return;
  }
  input->press(buttonName);
  pressed_ = true;
}

void TouchButton::pointerUp() {
  Input* input = engine().service<Input>();
  if (input == nullptr || !pressed_) {
    return;
  }
  input->release(buttonName);
  pressed_ = false;
}

void TouchButton::click() {
  if (Input* input = engine().service<Input>()) {
    input->tap(buttonName);
  }
}

void TouchButton::onDisable() {
  // Without an outstanding press this writes nothing, since pointerUp returns early while pressed_
  // is false.
  pointerUp();
}

}  // namespace rl
