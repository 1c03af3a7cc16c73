#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "frontend/input/Bindings.h"
#include "platform/core/Math.h"

namespace rl {

class Input;

/// Turns the keyboard's, the mouse's and the game pads' events into the input kit's named
/// controls by a binding table. It sees only events, so it works on events made up by a
/// test as well as on a window's.
///
/// Buttons are written as their edges arrive; axes (the move stick from W A S D and the
/// pad's left stick, the look stick, mouse look and wheel, triggers, d-pad) once per frame
/// in `writeAxes`. A control held by two sources (R and the pad's X both reload) is let go
/// when the last of them lets go. Mouse look and the mouse buttons act only while the
/// look is on (the mouse is captured in a mission).
class InputMapper {
 public:
  explicit InputMapper(Bindings bindings = {});

  const Bindings& bindings() const { return bindings_; }
  /// A new table; what the old one held is let go first.
  void setBindings(Bindings bindings, Input& input);
  /// Vertical look reversed, for the mouse and the look stick alike.
  void setInvertLook(bool on) { invertLook_ = on; }

  /// Takes one event. True when it was a device event the table uses.
  bool handle(const SDL_Event& event, Input& input);
  /// This frame's axes into the kit; mouse motion and wheel counts start again.
  void writeAxes(Input& input);

  /// Turns mouse look and the mouse's buttons on or off; turning them off lets go of
  /// what the mouse held.
  void setLook(bool on, Input& input);
  bool look() const { return look_; }
  /// A pad was unplugged: what it held is let go and its sticks centre.
  void padRemoved(SDL_JoystickID pad, Input& input);
  /// Everything let go and centred (the window lost focus, a dialog took over).
  void releaseAll(Input& input);

 private:
  /// Who holds a control: a key, a mouse button or a pad's button.
  struct Holder {
    int device;  // 0 keyboard, 1 mouse, 2 + pad id
    int code;
    auto operator<=>(const Holder&) const = default;
  };
  struct Pad {
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool dpad[4] = {};  // up, down, left, right
  };

  void hold(const Holder& who, const BoundAction& bound, bool down, Input& input);
  void letGoOf(int device, Input& input);
  Vec2 moveStick() const;

  Bindings bindings_;
  bool look_ = false;
  bool invertLook_ = false;
  /// The action each holder holds.
  std::map<Holder, BoundAction> held_;
  /// How many holders hold each kit button (the back key under the empty name).
  std::map<std::string, int> holders_;
  std::map<SDL_JoystickID, Pad> pads_;
  Vec2 mouseMotion_{0, 0};
  float wheel_ = 0;
};

/// A stick's deflection with the dead zone taken out: centred inside it, then rising
/// from 0 at its edge to 1 at full travel, at most 1 long.
Vec2 applyDeadZone(Vec2 stick, float deadZone);

}  // namespace rl
