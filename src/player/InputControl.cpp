#include "player/InputControl.h"

namespace rl {

void InputControl::start() {}
void InputControl::update() {}
void InputControl::pickup() {}
void InputControl::smalldelay() {}
void InputControl::ordalay() {}
void InputControl::grenadethrougDelay() {}
void InputControl::delyfiretrue() {}
void InputControl::delayfirefalse() {}

}  // namespace rl
