#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace rl {

class Component;
class Engine;
class Selectable;
class SceneObject;
class ScrollList;

/// Brings the mouse's clicks and the fingers' touches to the widgets, in layout units
/// (origin bottom-left). A pointer that goes down on a widget holds it until it comes up:
/// a button or toggle is used when the pointer comes up over it again (so sliding off
/// cancels), a slider follows the pointer along its long side, a touch button is held
/// down meanwhile and a touch stick is deflected by the pointer's distance from its
/// centre. Several fingers hold several widgets at once. Over a scrolling list, a pointer
/// that travels up or down by more than `kScrollDragStart` scrolls the list instead (a
/// press it began is then not used), and the wheel scrolls the list under the mouse.
class PointerRouter {
 public:
  /// The mouse; fingers have ids of their own above it.
  static constexpr int64_t kMouse = -1;
  /// Layout units a pointer travels up or down over a list before it scrolls the list.
  static constexpr float kScrollDragStart = 8;

  /// True when the point lands on the interface (a widget, a touch control or a picture
  /// that catches taps), which then keeps the pointer from the world.
  bool down(Engine& engine, int64_t pointer, Vec2 point);
  void move(Engine& engine, int64_t pointer, Vec2 point);
  /// True when the pointer had gone down on the interface.
  bool up(Engine& engine, int64_t pointer, Vec2 point);
  /// The mouse moved with no button down: what it is over.
  void hover(Engine& engine, Vec2 point);
  /// The wheel turned by `notches` (away from the player above 0) with the mouse at
  /// `point`: the list under it scrolls a row a notch. True when there was one.
  bool wheel(Engine& engine, Vec2 point, float notches);
  /// Lets go of everything held (the window lost focus, a dialog took the screen).
  void cancelAll();

  /// The widget under the mouse, and a widget that a pointer holds down over itself.
  const Selectable* hovered() const { return hovered_.get(); }
  const Selectable* pressed() const;

 private:
  enum class Kind { Press, Slider, TouchButton, TouchJoystick, Picture };
  struct Grab {
    Kind kind = Kind::Picture;
    Ref<Component> target;
    bool over = true;      // the pointer is over what it holds
    Ref<ScrollList> list;  // the list it went down over, if any
    Vec2 start{0, 0};
    int startRow = 0;
    bool scrolling = false;  // the pointer drags the list
  };

  void follow(Engine& engine, Grab& grab, Vec2 point);
  static void release(Grab& grab);

  std::map<int64_t, Grab> grabs_;
  Ref<Selectable> hovered_;
};

/// The widget (button, toggle or slider) a tap on `hit` uses: the nearest at or above it.
Selectable* widgetOf(SceneObject* hit);

}  // namespace rl
