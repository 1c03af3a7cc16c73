/*
 * Finds what lies under a screen point and passes a tap on to the widget that owns it.
 * inputCanvases() sets the search order, objectAt() stops at the first canvas with a hit, and
 * tapAt() climbs from the hit object to a button, toggle or slider. Rectangles are computed from
 * screenSize_, so points must be in the same pixel space.
 */
#include "platform/ui/UiService.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rl {
namespace {

// Whether a widget can be used is not asked, only whether it is enabled, so an enabled but
// unusable one still stops the tap from reaching what lies behind.
bool catchesTaps(const SceneObject& o) {
  if (const Selectable* s = o.component<Selectable>(); s != nullptr && s->enabled()) {
    return true;
  }
  const Image* image = o.component<Image>();
  return image != nullptr && image->enabled() && image->raycastTarget;
}

/// Walks a canvas in drawing order and keeps the last object under the point. Canvases
/// nested inside are searched on their own.
void findTopmost(const SceneObject& o, const Vec2& point, const Vec2& screen, bool isRoot,
                 const SceneObject*& topmost) {
  if (!o.activeInHierarchy()) {
    return;
  }
  // isRoot lets the walk enter the canvas it starts from while stopping at others below it.
  if (!isRoot && o.component<Canvas>() != nullptr) {
    return;
  }
  if (const RectTransform* rect = o.component<RectTransform>();
      rect != nullptr && catchesTaps(o) && rect->screenRect(screen).contains(point)) {
    topmost = &o;
  }
  // Children are visited even when the parent misses the point, so one that sticks out of its
  // parent can be hit. Later hits overwrite earlier ones, which is what puts the last drawn on
  // top.
  for (const Transform* child : o.transform().children()) {
    findTopmost(child->object(), point, screen, false, topmost);
  }
}

}  // namespace

std::vector<const Canvas*> UiService::inputCanvases() const {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : engine_.findComponents<Canvas>()) {
    if (canvas->takesInput()) {
      canvases.push_back(canvas);
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder > b->sortingOrder;
  });
  return canvases;
}

SceneObject* UiService::objectAt(const Vec2& point) const {
  return objectAt(point, inputCanvases());
}

SceneObject* UiService::objectAt(const Vec2& point,
                                 const std::vector<const Canvas*>& canvases) const {
  for (const Canvas* canvas : canvases) {
    const SceneObject* topmost = nullptr;
    findTopmost(canvas->object(), point, screenSize_, true, topmost);
    if (topmost != nullptr) {
      return const_cast<SceneObject*>(topmost);
    }
  }
  return nullptr;
}

bool UiService::tapAt(const Vec2& point) {
  SceneObject* hit = objectAt(point);
  if (hit == nullptr) {
    return false;
  }
  // The widget that owns what was hit: the object itself or the nearest one above it
  // (a button's label or picture).
  if (Button* button = hit->componentInParent<Button>()) {
    return button->press();
  }
  if (Toggle* toggle = hit->componentInParent<Toggle>()) {
    return toggle->press();
  }
  if (Slider* slider = hit->componentInParent<Slider>()) {
    const RectTransform* rect = slider->component<RectTransform>();
    if (rect == nullptr) {
      return false;
    }
    const ScreenRect r = rect->screenRect(screenSize_);
    // On a bar 200 wide starting at x = 100, a tap at 150 gives 0.25, or 2.5 on a range of 0 to
    // 10. A bar without width gives the minimum.
    const float along = r.size.x > 0 ? std::clamp((point.x - r.min.x) / r.size.x, 0.0f, 1.0f) : 0;
    return slider->dragTo(slider->minValue() + along * (slider->maxValue() - slider->minValue()));
  }
  return false;
}

}  // namespace rl
