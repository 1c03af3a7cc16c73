/*
 * Stretches an image over the whole screen on the component's own object, lowers its alpha from a
 * starting value to zero, and destroys that object. FadeIn sets up the overlay before it starts
 * the sequence, and makeOverlay is static so that other fades can build the same overlay at
 * another depth.
 */
#include "player/PainFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rl {

// Components already on the object are reused, so a second call resets the layout instead of
// stacking another canvas or image.
Image& PainFade::makeOverlay(SceneObject& object, int sortingOrder) {
  Canvas* canvas = object.component<Canvas>();
  if (!canvas) {
    canvas = &object.addComponent<Canvas>();
  }
  canvas->sortingOrder = sortingOrder;
  canvas->raycasterEnabled = false;
  RectTransform* rect = object.component<RectTransform>();
  if (!rect) {
    rect = &object.addComponent<RectTransform>();
  }
  // Anchored at the screen's corners, centred at (0.5, 0.5): the whole screen.
  rect->anchorMin = Vec2{0, 0};
  rect->anchorMax = Vec2{1, 1};
  rect->pivot = Vec2{0.5f, 0.5f};
  rect->sizeDelta = Vec2{0, 0};
  rect->anchoredPosition = Vec2{0, 0};
  Image* image = object.component<Image>();
  if (!image) {
    image = &object.addComponent<Image>();
  }
  image->raycastTarget = false;
  return *image;
}

void PainFade::FadeIn(const Color& color, const std::string& fadeTexture, float fadeLength) {
  painFadeObj = &object();
  object().setLayer(kOverlayLayer);
  Image& overlay = makeOverlay(object(), kOverlayOrder);
  overlay.sprite = fadeTexture;
  const float startAlpha = std::clamp(color.a, 0.0f, 1.0f);
  overlay.color = Color{color.r, color.g, color.b, startAlpha};
  stopAllSequences();
  startSequence(fade(startAlpha, fadeLength));
}

Sequence PainFade::fade(float startAlpha, float fadeLength) {
  float elapsed = 0;
  while (elapsed < fadeLength) {
    co_await nextFrame();
    elapsed += engine().time().deltaTime;
    if (Image* overlay = object().component<Image>()) {
      // From alpha 0.6 over 2 s, 0.5 s in: 1 - 0.25 = 0.75 is left, giving 0.45.
      const float left = fadeLength > 0 ? std::max(0.0f, 1 - elapsed / fadeLength) : 0.0f;
      overlay->color.a = startAlpha * left;
    }
  }
  // A length of zero or less skips the loop and comes straight here.
  engine().destroy(object());
}

}  // namespace rl
