/*
 * Converts between window pixels and layout units with one uniform factor, flipping y between the
 * two origins.
 */
#include "frontend/ui/InterfaceScale.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiService.h"

namespace rl {

InterfaceScale::InterfaceScale(Vec2 pixels, float hudScale) : pixels_(pixels) {
  // At least one pixel each way keeps the factor above 0 for the division below.
  pixels_.x = std::max(pixels_.x, 1.0f);
  pixels_.y = std::max(pixels_.y, 1.0f);
  const float hud = std::isfinite(hudScale) ? std::clamp(hudScale, 0.5f, 2.0f) : 1.0f;
  // Twice the reference width at equal height gives sqrt(2 * 1), about 1.41; with HUD scale 1 the
  // layout is 1.41 reference widths by 0.71 heights.
  const float fit =
      std::sqrt(pixels_.x / kReferenceResolution.x * pixels_.y / kReferenceResolution.y);
  pixelsPerUnit_ = fit * hud;
  layoutSize_ = pixels_ / pixelsPerUnit_;
}

Vec2 InterfaceScale::toLayout(Vec2 pixel) const {
  return Vec2{pixel.x, pixels_.y - pixel.y} / pixelsPerUnit_;
}

Vec2 InterfaceScale::toPixels(Vec2 layout) const {
  return Vec2{layout.x * pixelsPerUnit_, pixels_.y - layout.y * pixelsPerUnit_};
}

void InterfaceScale::toPixels(const ScreenRect& rect, Vec2& topLeft, Vec2& bottomRight) const {
  topLeft = toPixels(Vec2{rect.min.x, rect.max().y});
  bottomRight = toPixels(Vec2{rect.max().x, rect.min.y});
}

}  // namespace rl
