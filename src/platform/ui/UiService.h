#pragma once

#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"

namespace rl {

class Canvas;
class Engine;
class SceneObject;
class Selectable;

/// Pixels; the screen size until the front end reports the window's.
inline const Vec2 kDefaultScreenSize{1280, 720};
/// The screen the interface is designed on. Scene layouts are in units of this screen:
/// the front end lays them out on a screen of its aspect, scaled so that the geometric mean
/// of the width and height ratios to this one is 1 (times the player's HUD scale), and
/// reports that size as the screen size.
inline const Vec2 kReferenceResolution{800, 480};

/// Screen-wide matters of the widgets: the screen size the layout is computed for (the
/// front end sets it from the window; headless it stays at the default), where a tap on
/// the screen lands, and the panel slide kit's automatic play switch.
class UiService : public EngineService {
 public:
  explicit UiService(Engine& engine) : engine_(engine) {}

  /// Pixels.
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(const Vec2& size) { screenSize_ = size; }

  /// The object a tap at `point` (pixels, origin bottom-left, y up) lands on: the
  /// topmost one that catches taps (a widget a player uses, or a picture marked as a
  /// ray cast target) on the canvases that take input, higher sorting order first and,
  /// within a canvas, children over parents and later siblings over earlier ones.
  SceneObject* objectAt(const Vec2& point) const;
  /// The same among `canvases` as `inputCanvases` gives them, for many points at once.
  SceneObject* objectAt(const Vec2& point, const std::vector<const Canvas*>& canvases) const;
  /// The canvases that take input, in the order a tap searches them (higher order first).
  std::vector<const Canvas*> inputCanvases() const;
  /// A player's tap at `point`: presses the button or flips the toggle it lands on, or
  /// moves the slider's value to the tapped place along it. A tap on a picture or on a
  /// widget that cannot be used now goes no further. True when a widget took it.
  bool tapAt(const Vec2& point);

  /// While on, a sliding panel with playOnEnable slides in by itself whenever it is
  /// switched on. Menus that run their own transitions turn it off.
  bool panelAutoPlay() const { return panelAutoPlay_; }
  void setPanelAutoPlay(bool on) { panelAutoPlay_ = on; }

 private:
  Engine& engine_;
  Vec2 screenSize_ = kDefaultScreenSize;
  bool panelAutoPlay_ = true;
};

}  // namespace rl
