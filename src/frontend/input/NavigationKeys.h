#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "frontend/input/Bindings.h"
#include "frontend/input/MouseCapture.h"

namespace rl {

/// The keyboard's and the pads' way round the interface: the binding table's navigation
/// keys and pad buttons and the pads' left sticks turned into focus moves, with a held
/// move repeated (after `navigationRepeatDelay`, then every `navigationRepeatInterval`).
/// It sees only events and elapsed time, so a test can drive it with made-up events.
///
/// The interface takes these keys only while it takes the keys at all (`setActive`): in
/// the menus and while a mission is held by a pause or end panel, not while the game runs
/// (Space is the game's jump then).
/// Whether the interface takes the navigation keys: not while a mission's game time runs
/// (the keys are the game's then), nor while a host screen has the keys or the window is in
/// the background.
bool interfaceTakesKeys(const MouseCapture::Situation& now);

class NavigationKeys {
 public:
  explicit NavigationKeys(const Bindings& bindings);
  /// A changed table: what was held is let go.
  void setBindings(const Bindings& bindings);

  /// Whether the interface takes the keys now. Switching off forgets what was held.
  void setActive(bool active);
  bool active() const { return active_; }

  /// Takes one event, adding any move it makes to `moves`. True when the event went down
  /// on one of the interface's keys or buttons, which then is not the game's; a key or
  /// button coming up is never kept from the game, so what the game held is let go.
  bool handle(const SDL_Event& event, std::vector<NavAction>& moves);
  /// `seconds` of real time passed: the repeat of a held move, at most one per call.
  void update(float seconds, std::vector<NavAction>& moves);
  /// Everything let go (the window lost focus, a dialog took the keys).
  void releaseAll();

 private:
  /// Who holds a move: a key, a pad's button or a pad's stick.
  struct Holder {
    int device;  // 0 keyboard, 1 + pad id
    int code;    // scan code, button, or -1 for the stick
    auto operator<=>(const Holder&) const = default;
  };

  void press(const Holder& who, NavAction action, std::vector<NavAction>& moves);
  void letGo(const Holder& who);
  void stick(SDL_JoystickID pad, std::vector<NavAction>& moves);

  std::map<SDL_Scancode, NavAction> keys_;
  std::map<SDL_GameControllerButton, NavAction> padButtons_;
  float stickThreshold_ = 0.5f;
  float repeatDelay_ = 0.4f;
  float repeatInterval_ = 0.12f;
  bool active_ = false;

  std::map<Holder, NavAction> held_;
  /// The move that repeats: the last one pressed of those still held.
  std::optional<Holder> repeating_;
  float heldFor_ = 0;
  float nextRepeat_ = 0;
  /// Each pad's left stick, -1..1 with y down as SDL gives it.
  struct Stick {
    float x = 0;
    float y = 0;
  };
  std::map<SDL_JoystickID, Stick> sticks_;
};

}  // namespace rl
