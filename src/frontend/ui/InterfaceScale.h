#pragma once

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace rl {

/// How the interface's layout units meet the window's pixels. Scene layouts are made on
/// the UI service's reference screen; in a window they are laid out on a screen of the
/// window's shape, scaled so that the geometric mean of the width and height ratios to
/// the reference is 1 (a wider window gains room at the sides, a taller one at the top and
/// bottom), times the player's HUD scale.
///
/// Layout units have their origin at the bottom-left, y up; pixels (as the window and
/// the draw lists use them) at the top-left, y down.
class InterfaceScale {
 public:
  InterfaceScale() = default;
  /// `pixels` is the drawable size; `hudScale` is clamped to 0.5..2.
  InterfaceScale(Vec2 pixels, float hudScale);

  /// The screen size the layout is computed on (what the UI service is told).
  Vec2 layoutSize() const { return layoutSize_; }
  /// Pixels per layout unit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  /// A point in window pixels (top-left origin) as a layout point (bottom-left origin).
  Vec2 toLayout(Vec2 pixel) const;
  /// A layout point as window pixels.
  Vec2 toPixels(Vec2 layout) const;
  /// A layout rectangle's top-left and bottom-right corners in window pixels.
  void toPixels(const ScreenRect& rect, Vec2& topLeft, Vec2& bottomRight) const;

 private:
  Vec2 pixels_{0, 0};
  Vec2 layoutSize_{0, 0};
  float pixelsPerUnit_ = 1;
};

}  // namespace rl
