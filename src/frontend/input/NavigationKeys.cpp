/*
 * Turns keys, pad buttons and left sticks into interface moves, appended to the caller's list.
 * handle adds a move when a control goes down, and update adds the repeats of the one holder in
 * repeating_ as time passes. held_ keeps a control that is already down from making a second move.
 * Releases are followed even while inactive, but presses count only while active_ is set; changing
 * that or the bindings forgets all holds.
 */
#include "frontend/input/NavigationKeys.h"

#include <algorithm>
#include <cmath>

namespace rl {
namespace {

constexpr int kKeyboard = 0;
constexpr int kFirstPad = 1;
// Button codes start at 0, so the stick's code cannot clash with a button of the same pad.
constexpr int kStick = -1;

bool repeats(NavAction action) {
  // A held submit acts once, so keeping it down does not confirm again and again.
  return action != NavAction::Submit;
}

}  // namespace

bool interfaceTakesKeys(const MouseCapture::Situation& now) {
  return !(now.inMission && now.timeRuns) && !now.dialogOpen && now.focused;
}

NavigationKeys::NavigationKeys(const Bindings& bindings) {
  setBindings(bindings);
}

void NavigationKeys::setBindings(const Bindings& bindings) {
  keys_ = bindings.navigationKeys;
  padButtons_ = bindings.navigationPadButtons;
  stickThreshold_ = bindings.navigationStick;
  repeatDelay_ = bindings.navigationRepeatDelay;
  repeatInterval_ = bindings.navigationRepeatInterval;
  // A key missing from the new tables would be skipped by handle when it comes up, so its hold
  // must end here.
  releaseAll();
}

void NavigationKeys::setActive(bool active) {
  if (active == active_) {
    return;
  }
  active_ = active;
  // sticks_ is kept: a stick that is already pushed makes its move at its next axis event.
  releaseAll();
}

void NavigationKeys::press(const Holder& who, NavAction action, std::vector<NavAction>& moves) {
  if (!held_.emplace(who, action).second) {
    return;  // already down
  }
  moves.push_back(action);
  // The newest repeatable press takes over the clock. A submit leaves a move that is already
  // repeating alone.
  if (repeats(action)) {
    repeating_ = who;
    heldFor_ = 0;
    nextRepeat_ = repeatDelay_;
  }
}

void NavigationKeys::letGo(const Holder& who) {
  held_.erase(who);
  if (repeating_ == who) {
    repeating_.reset();
  }
}

void NavigationKeys::stick(SDL_JoystickID pad, std::vector<NavAction>& moves) {
  const Stick s = sticks_[pad];
  std::optional<NavAction> way;
  // The larger axis decides, and a tie goes to the horizontal. With a threshold of 0.5, (0.6,
  // -0.8) means Up, and (0.4, 0.3) means no direction.
  if (std::max(std::abs(s.x), std::abs(s.y)) > stickThreshold_) {
    if (std::abs(s.x) >= std::abs(s.y)) {
      way = s.x > 0 ? NavAction::Right : NavAction::Left;
    } else {
      way = s.y > 0 ? NavAction::Down : NavAction::Up;  // SDL's stick y grows downwards
    }
  }
  const Holder who{kFirstPad + pad, kStick};
  const auto it = held_.find(who);
  if (it != held_.end() && way && it->second == *way) {
    return;  // still pushed the same way: the repeat carries on
  }
  // A stick has one entry in held_, so the old direction must go before press can accept a new
  // one.
  if (it != held_.end()) {
    letGo(who);
  }
  if (way) {
    press(who, *way, moves);
  }
}

bool NavigationKeys::handle(const SDL_Event& event, std::vector<NavAction>& moves) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto it = keys_.find(event.key.keysym.scancode);
      if (it == keys_.end()) {
        return false;
      }
      const Holder who{kKeyboard, event.key.keysym.scancode};
      if (event.type == SDL_KEYUP) {
        letGo(who);
        return false;
      }
      if (!active_) {
        return false;
      }
      // The repeat is still claimed, so it does not reach the game. A key that was down before the
      // interface became active makes no move until it is pressed afresh.
      if (event.key.repeat != 0) {
        return true;  // the system's repeat; held moves repeat on their own clock
      }
      NavAction action = it->second;
      // Shift is read at the press and the result is stored, so the repeats keep their direction
      // even if Shift is let go first.
      if (action == NavAction::Next && (event.key.keysym.mod & KMOD_SHIFT) != 0) {
        action = NavAction::Previous;
      }
      press(who, action, moves);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto it = padButtons_.find(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (it == padButtons_.end()) {
        return false;
      }
      const Holder who{kFirstPad + event.cbutton.which, event.cbutton.button};
      if (event.type == SDL_CONTROLLERBUTTONUP) {
        letGo(who);
        return false;
      }
      if (!active_) {
        return false;
      }
      press(who, it->second, moves);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
          event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return false;
      }
      const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      Stick& s = sticks_[event.caxis.which];
      (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? s.x : s.y) = value;
      // The position is stored even while inactive, so the other axis is current when the stick is
      // next judged.
      if (active_) {
        stick(event.caxis.which, moves);
      }
      return false;  // the game's move stick keeps following it
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto pad = static_cast<SDL_JoystickID>(event.cdevice.which);
      std::erase_if(held_,
                    [pad](const auto& entry) { return entry.first.device == kFirstPad + pad; });
      if (repeating_ && repeating_->device == kFirstPad + pad) {
        repeating_.reset();
      }
      sticks_.erase(pad);
      return false;
    }
    default:
      return false;
  }
}

// With a delay of 0.4 and an interval of 0.12, a held move repeats at 0.4, 0.52 and 0.64 seconds.
// Zero, negative and NaN times are ignored.
void NavigationKeys::update(float seconds, std::vector<NavAction>& moves) {
  if (!active_ || !repeating_ || !(seconds > 0)) {
    return;
  }
  const auto it = held_.find(*repeating_);
  if (it == held_.end()) {
    repeating_.reset();
    return;
  }
  heldFor_ += seconds;
  // The small allowance keeps rounding in the summed frame times from putting a repeat off by a
  // frame.
  if (heldFor_ + 1e-5f >= nextRepeat_) {
    moves.push_back(it->second);
    nextRepeat_ += repeatInterval_;
    // If a frame takes heldFor_ to 0.9 when the repeat was due at 0.4, one move is added and the
    // next is due at 1.02.
    if (nextRepeat_ <= heldFor_) {
      nextRepeat_ = heldFor_ + repeatInterval_;  // a long frame gives one move, not a burst
    }
  }
}

void NavigationKeys::releaseAll() {
  held_.clear();
  repeating_.reset();
  heldFor_ = 0;
  nextRepeat_ = 0;
}

}  // namespace rl
