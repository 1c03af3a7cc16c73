/*
 * Translates SDL events into the button edges and named axes of Input. handle finds the event's
 * control in bindings_ and gives it to hold, which notes in held_ who holds which action and
 * counts in holders_ how many hold each button. Sticks, triggers, d-pads, mouse motion and the
 * wheel are only stored as events come, and writeAxes turns them into axes once a frame. Every
 * release, whether from an event, a removed pad or releaseAll, goes through hold, which keeps the
 * counts in step with held_.
 */
#include "frontend/input/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace rl {
namespace {

constexpr int kKeyboard = 0;
constexpr int kMouse = 1;
constexpr int kFirstPad = 2;

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float axisValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

int dpadIndex(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

Vec2 applyDeadZone(Vec2 stick, float deadZone) {
  const float length = glm::length(stick);
  // Written as a negation so that a NaN length also gives a centred stick. A dead zone of 1 or
  // more is caught here because the division below would be by zero or a negative number.
  if (!(length > deadZone) || deadZone >= 1) {
    return Vec2{0, 0};
  }
  // With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0). A
  // corner such as (1, 1) is 1.41 long and is cut to length 1.
  const float scaled = std::min((length - deadZone) / (1 - deadZone), 1.0f);
  return stick / length * scaled;
}

InputMapper::InputMapper(Bindings bindings) : bindings_(std::move(bindings)) {}

void InputMapper::setBindings(Bindings bindings, Input& input) {
  // This must come before the swap: handle looks a key up in the current table, so the release of
  // a key missing from the new one would never reach hold.
  releaseAll(input);
  bindings_ = std::move(bindings);
}

// Records or ends one holder's grip and tells Input only about the first press and the last
// release. A release uses the action stored at the press, not the one passed in, so the two match
// even if the table has changed between them.
void InputMapper::hold(const Holder& who, const BoundAction& bound, bool down, Input& input) {
  BoundAction action = bound;
  if (down) {
    if (!held_.emplace(who, action).second) {
      return;  // a key's repeat, or a button already down
    }
  } else {
    auto it = held_.find(who);
    if (it == held_.end()) {
      return;  // went down before the mapper was listening (or before a release of all)
    }
    action = std::move(it->second);  // let go of what it took hold of
    held_.erase(it);
  }
  if (action.kind != BoundAction::Kind::Button && action.kind != BoundAction::Kind::Back) {
    return;  // movement and sprint are read from what is held when the axes are written
  }
  // The back key is counted under a name no control of the kit can have.
  const bool back = action.kind == BoundAction::Kind::Back;
  int& count = holders_[back ? std::string() : action.button];
  // If a key and a pad button share a control, the count goes 1 (press sent), 2, then 1 as one
  // lets go, and 0 (release sent). The count moves only in the branch that fits the direction.
  if (down && count++ == 0) {
    if (back) {
      input.pressKey(Key::Escape);
    } else {
      input.press(action.button);
    }
  } else if (!down && --count == 0) {
    if (back) {
      input.releaseKey(Key::Escape);
    } else {
      input.release(action.button);
    }
  }
}

void InputMapper::letGoOf(int device, Input& input) {
  // The entries are copied first because hold erases from held_, which would invalidate the
  // iterator of a loop over it.
  std::vector<std::pair<Holder, BoundAction>> going;
  for (const auto& entry : held_) {
    if (entry.first.device == device) {
      going.push_back(entry);
    }
  }
  for (const auto& [who, action] : going) {
    hold(who, action, false, input);
  }
}

bool InputMapper::handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto it = bindings_.keys.find(event.key.keysym.scancode);
      if (it == bindings_.keys.end()) {
        return false;
      }
      hold({kKeyboard, event.key.keysym.scancode}, it->second, event.type == SDL_KEYDOWN, input);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      auto it = bindings_.mouseButtons.find(event.button.button);
      if (it == bindings_.mouseButtons.end()) {
        return false;
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Only presses are refused while the look is off. A release goes on to hold, which ignores
      // it if the button holds nothing.
      if (down && !look_) {
        return false;  // the pointer is the interface's while the mouse is free
      }
      hold({kMouse, event.button.button}, it->second, down, input);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (!look_) {
        return false;
      }
      // Several motion events can arrive within one frame, so they add up until writeAxes takes
      // them.
      mouseMotion_ +=
          Vec2{static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)};
      return true;
    case SDL_MOUSEWHEEL: {
      // SDL marks a reversed wheel as flipped; the sign change makes both kinds scroll the same
      // way.
      const float notches = static_cast<float>(event.wheel.y) *
                            (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      wheel_ += notches;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // The event's axis number is checked because it indexes the fixed array in Pad. The map
      // creates a pad's entry at its first event.
      if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        pads_[event.caxis.which].axes[event.caxis.axis] = axisValue(event.caxis.value);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      // The d-pad is taken before the table is asked, so a binding of its buttons in padButtons
      // has no effect here; it reaches Input only as axes.
      if (const int d = dpadIndex(event.cbutton.button); d >= 0) {
        pads_[event.cbutton.which].dpad[d] = down;
        return true;
      }
      auto it =
          bindings_.padButtons.find(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (it == bindings_.padButtons.end()) {
        return false;
      }
      // Adding the pad's id to the device number keeps pads apart: pad 0 is device 2 and pad 1 is
      // device 3, so the same button on both counts as two holders.
      hold({kFirstPad + event.cbutton.which, event.cbutton.button}, it->second, down, input);
      return true;
    }
    default:
      return false;
  }
}

// Joins the held movement keys and the pads' left sticks into one vector at most 1 long. Sprint
// changes the length of the keys' part only.
Vec2 InputMapper::moveStick() const {
  bool forward = false, back = false, left = false, right = false, sprint = false;
  for (const auto& [who, action] : held_) {
    switch (action.kind) {
      case BoundAction::Kind::MoveForward:
        forward = true;
        break;
      case BoundAction::Kind::MoveBack:
        back = true;
        break;
      case BoundAction::Kind::MoveLeft:
        left = true;
        break;
      case BoundAction::Kind::MoveRight:
        right = true;
        break;
      case BoundAction::Kind::Sprint:
        sprint = true;
        break;
      default:
        break;
    }
  }
  // Opposite keys cancel out. Forward and right give (1, 1), 1.41 long, which is scaled to
  // walkStick or, with sprint, to 1, so a diagonal is no faster than a straight line. Length 0 is
  // skipped to avoid dividing by zero.
  Vec2 keys{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
            (forward ? 1.0f : 0.0f) - (back ? 1.0f : 0.0f)};
  if (const float length = glm::length(keys); length > 0) {
    keys *= (sprint ? 1.0f : bindings_.walkStick) / length;
  }
  Vec2 stick = keys;
  for (const auto& [id, pad] : pads_) {
    stick += applyDeadZone(
        Vec2{pad.axes[SDL_CONTROLLER_AXIS_LEFTX], -pad.axes[SDL_CONTROLLER_AXIS_LEFTY]},
        bindings_.stickDeadZone);
  }
  // Keys and sticks pushed the same way can add up to more than full travel: (0, 1) and (0, 0.5)
  // make 1.5, which is cut to 1 with the direction kept.
  const float length = glm::length(stick);
  return length > 1 ? stick / length : stick;
}

void InputMapper::writeAxes(Input& input) {
  const Vec2 move = moveStick();
  input.setAxis("Joystick Move X", move.x);
  input.setAxis("Joystick Move Y", move.y);

  Vec2 look{0, 0};
  float rightTrigger = 0, leftTrigger = 0;
  Vec2 dpad{0, 0};
  for (const auto& [id, pad] : pads_) {
    look += applyDeadZone(
        Vec2{pad.axes[SDL_CONTROLLER_AXIS_RIGHTX], -pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]},
        bindings_.stickDeadZone);
    // With several pads the trigger pulled furthest counts, while d-pads are summed and clamped
    // below, so opposite directions on two pads cancel out.
    rightTrigger = std::max(rightTrigger, pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    leftTrigger = std::max(leftTrigger, pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    dpad.x += (pad.dpad[3] ? 1.0f : 0.0f) - (pad.dpad[2] ? 1.0f : 0.0f);
    dpad.y += (pad.dpad[0] ? 1.0f : 0.0f) - (pad.dpad[1] ? 1.0f : 0.0f);
  }
  if (const float length = glm::length(look); length > 1) {
    look /= length;
  }
  const float lookUp = invertLook_ ? -1.0f : 1.0f;
  input.setAxis("Joystick Look X", look.x);
  input.setAxis("Joystick Look Y", look.y * lookUp);
  input.setAxis("Xbox R Trigger", std::clamp(rightTrigger, 0.0f, 1.0f));
  input.setAxis("Xbox L Trigger", std::clamp(leftTrigger, 0.0f, 1.0f));
  input.setAxis("Xbox Dpad X", std::clamp(dpad.x, -1.0f, 1.0f));
  input.setAxis("Xbox Dpad Y", std::clamp(dpad.y, -1.0f, 1.0f));

  // Screen y grows downwards; the game's look axis grows upwards.
  input.setAxis("Mouse X", mouseMotion_.x * bindings_.mouseSensitivity);
  // With a sensitivity of 0.1, moving the mouse up by 10 gives yrel -10 and an axis value of 1, or
  // -1 when the look is inverted.
  input.setAxis("Mouse Y", -mouseMotion_.y * bindings_.mouseSensitivity * lookUp);
  input.setAxis("Mouse Scroll Wheel", wheel_ * bindings_.wheelStep);
  // Motion and wheel are amounts per frame, so they start again or the view would go on turning.
  // Stick values stay, as SDL reports an axis only when it changes.
  mouseMotion_ = Vec2{0, 0};
  wheel_ = 0;
}

void InputMapper::setLook(bool on, Input& input) {
  if (on == look_) {
    return;
  }
  look_ = on;
  mouseMotion_ = Vec2{0, 0};
  if (!on) {
    letGoOf(kMouse, input);
  }
}

void InputMapper::padRemoved(SDL_JoystickID pad, Input& input) {
  letGoOf(kFirstPad + pad, input);
  pads_.erase(pad);
}

void InputMapper::releaseAll(Input& input) {
  // A copy, for the same reason as in letGoOf.
  std::vector<std::pair<Holder, BoundAction>> going(held_.begin(), held_.end());
  for (const auto& [who, action] : going) {
    hold(who, action, false, input);
  }
  for (auto& [id, pad] : pads_) {
    // The stored values are centred, so a stick still pushed reads as centred until its next axis
    // event.
    pad = Pad{};
  }
  mouseMotion_ = Vec2{0, 0};
  wheel_ = 0;
}

}  // namespace rl
