#pragma once

#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"

namespace rl {

class Canvas;
class Engine;
class Selectable;

/// The ways the keyboard's arrows and the pad's d-pad and stick move the focus.
enum class NavDirection { Up, Down, Left, Right };

/// The keyboard's and the pad's way onto the widgets: one focused widget at a time among
/// those a player can reach now. A widget is reachable when it can be used (active,
/// enabled, interactable, under a canvas taking input) and a tap on it would land on it:
/// it lies on the screen and is not covered by a higher canvas or by a picture that
/// catches taps (a confirmation window over a panel keeps the focus inside the window).
///
/// Nothing is focused until the first navigation key, so a player on the mouse sees no
/// focus; that key focuses the first reachable widget in reading order (top row first,
/// left to right). From then on the focus moves by direction to the nearest reachable
/// widget that way (or the widget's own neighbour for that direction), by next/previous
/// in reading order, and comes back to the first reachable widget each frame it finds
/// its widget gone (its panel slid out, a window opened over it).
class UiFocus : public EngineService {
 public:
  explicit UiFocus(Engine& engine) : engine_(engine) {}

  /// The focused widget, or null.
  Selectable* focused() const;

  /// An arrow: on a focused slider, left and right step its value (a tenth of its
  /// range, or 1 with whole numbers); otherwise the focus moves that way, and stays
  /// where it is when nothing lies that way.
  void move(NavDirection direction);
  /// The next or previous widget in reading order, round from the last to the first.
  void next();
  void previous();
  /// Presses the focused button or flips the focused toggle. True when one was used.
  bool submit();
  /// Puts the focus on a widget (a panel choosing where its keyboard players start).
  void select(Selectable* widget);
  /// The pointer took over: nothing is focused until the next navigation key.
  void clear();

  /// While the game has the keys (a mission running), the focus is kept as it is but
  /// neither checked each frame nor shown.
  void setSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }
  /// The widget to show as focused: the focus, unless suspended.
  Selectable* shown() const { return suspended_ ? nullptr : focused(); }

  /// Brings a lost focus back onto the screen's first reachable widget.
  void refresh();
  void onLateUpdate(Engine&) override { refresh(); }

  /// Whether a player could reach the widget by a tap now.
  bool reachable(const Selectable& widget) const;
  /// The reachable widgets in reading order.
  std::vector<Selectable*> reachableWidgets() const;

 private:
  /// True when the focus was placed (on the first widget) rather than moved.
  bool engage();
  bool reachable(const Selectable& widget, const std::vector<const Canvas*>& canvases) const;
  void moveBy(int step);

  Engine& engine_;
  Ref<Selectable> focused_;
  bool engaged_ = false;
  bool suspended_ = false;
};

}  // namespace rl
