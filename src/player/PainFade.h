#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class Image;

/// The red flash of a hit: a full-screen overlay on a temporary object that fades from the
/// flash's opacity to nothing, then removes its object. The player makes one per hit.
class PainFade : public Component {
 public:
  static constexpr const char* kTypeName = "PainFade";

  /// Drawn over every other interface (the overlay's depth).
  static constexpr int kOverlayOrder = 1000;
  /// Layer of the overlay object.
  static constexpr int kOverlayLayer = 14;

  /// The object that shows the overlay (this component's own).
  Ref<SceneObject> painFadeObj;

  /// Shows `fadeTexture` (a sprite name; empty shows the plain colour) tinted `color`
  /// across the screen, its opacity going linearly from color.a (clamped to 0..1) to 0
  /// over `fadeLength` seconds of game time, then removes the object.
  void FadeIn(const Color& color, const std::string& fadeTexture, float fadeLength);

  /// Turns `object` into a full-screen overlay drawn above the interface: a canvas of
  /// order `sortingOrder` that takes no taps, and a stretched image. The image.
  static Image& makeOverlay(SceneObject& object, int sortingOrder);

 private:
  Sequence fade(float startAlpha, float fadeLength);
};

}  // namespace rl
