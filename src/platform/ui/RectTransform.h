#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// A rectangle on the screen in pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const ScreenRect&) const = default;
};

/// Where a widget sits inside the rectangle of the rect transform above it (or inside the
/// whole screen when there is none, or when its object carries the canvas).
///
/// The anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right);
/// apart anchors stretch the widget with its parent and `sizeDelta` is added to that
/// stretch, equal anchors give a fixed size of `sizeDelta`. `anchoredPosition` is the
/// offset in pixels of the widget's pivot from the pivot-weighted point between the
/// anchors; the pivot (a fraction of the widget's own size) is the point it is placed by.
class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Pixels.
  Vec2 sizeDelta{100, 100};
  /// Pixels.
  Vec2 anchoredPosition{0, 0};

  template <class V>
  void fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
  }

  /// This widget's rectangle on a screen of `screenSize` pixels.
  ScreenRect screenRect(const Vec2& screenSize) const;
  /// The rectangle it is laid out in.
  ScreenRect parentRect(const Vec2& screenSize) const;

  /// The layout rule on its own: the rectangle of a widget with these settings inside
  /// `parent`.
  static ScreenRect layout(const ScreenRect& parent, const Vec2& anchorMin, const Vec2& anchorMax,
                           const Vec2& pivot, const Vec2& sizeDelta, const Vec2& anchoredPosition);
};

}  // namespace rl
