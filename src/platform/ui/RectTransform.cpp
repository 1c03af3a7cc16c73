/*
 * Turns anchors, pivot and offsets into screen rectangles by climbing the parents: screenRect and
 * parentRect call each other until a canvas, a missing parent or a parent without a rect transform
 * gives the whole screen. Nothing is cached, so a change higher up shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace rl {

ScreenRect RectTransform::layout(const ScreenRect& parent, const Vec2& anchorMin,
                                 const Vec2& anchorMax, const Vec2& pivot, const Vec2& sizeDelta,
                                 const Vec2& anchoredPosition) {
  const Vec2 lowAnchor = parent.min + parent.size * anchorMin;
  const Vec2 highAnchor = parent.min + parent.size * anchorMax;
  // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give a width of 780.
  const Vec2 size = (highAnchor - lowAnchor) + sizeDelta;
  const Vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
  return ScreenRect{pivotAt - size * pivot, size};
}

ScreenRect RectTransform::parentRect(const Vec2& screenSize) const {
  const ScreenRect screen{{0, 0}, screenSize};
  if (object().component<Canvas>() != nullptr) {
    return screen;
  }
  SceneObject* parent = object().parent();
  if (parent == nullptr) {
    return screen;
  }
  if (const auto* above = parent->component<RectTransform>()) {
    return above->screenRect(screenSize);
  }
  return screen;
}

ScreenRect RectTransform::screenRect(const Vec2& screenSize) const {
  // A canvas covers the whole screen whatever its own settings say.
  if (object().component<Canvas>() != nullptr) {
    return ScreenRect{{0, 0}, screenSize};
  }
  return layout(parentRect(screenSize), anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
}

}  // namespace rl
