/*
 * Scales a finger offset to a deflection and writes it to two input axes, which go back to zero on
 * release or disable.
 */
#include "platform/input/TouchJoystick.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace rl {

void TouchJoystick::drag(Vec2 offset) {
  if (radius <= 0) {
    Log::warning("{}: TouchJoystick.radius must be above 0, got {}", object().path(), radius);
    return;
  }
  Vec2 value = offset / radius;
  const float length = glm::length(value);
  // Shortens long drags but keeps their direction: with radius 50, offset (60, 80) becomes (1.2,
  // 1.6), length 2, then (0.6, 0.8).
  if (length > 1.0f) {
    value /= length;
  }
  write(value);
}

void TouchJoystick::pointerUp() {
  write(Vec2{0, 0});
}

void TouchJoystick::onDisable() {
  pointerUp();
}

void TouchJoystick::write(Vec2 value) {
  deflection_ = value;
  if (Input* input = engine().service<Input>()) {
    input->setAxis(axisX, value.x);
    input->setAxis(axisY, value.y);
  }
}

}  // namespace rl
