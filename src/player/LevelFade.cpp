/*
 * Moves the alpha of a coloured overlay between 0 and 1 over a given time, in a sequence resumed
 * once a frame. awake() makes the overlay transparent; a fade in destroys the object when done,
 * while a fade out leaves it covering the view.
 */
#include "player/LevelFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "player/PainFade.h"

namespace rl {

namespace {
/// Above the pain flash, so a restart's black covers a hit taken meanwhile.
constexpr int kLevelFadeOrder = PainFade::kOverlayOrder + 1;
}  // namespace

void LevelFade::awake() {
  object().setLayer(PainFade::kOverlayLayer);
  Image& overlay = PainFade::makeOverlay(object(), kLevelFadeOrder);
  overlay.color = Color{fadeColor.r, fadeColor.g, fadeColor.b, 0};
}

void LevelFade::FadeIn(float length) {
  // Two running fades would both write the alpha, so the earlier one is stopped first.
  stopAllSequences();
  startSequence(fade(1, 0, length, true));
}

void LevelFade::FadeOut(float length) {
  stopAllSequences();
  startSequence(fade(0, 1, length, false));
}

float LevelFade::opacity() const {
  const Image* overlay = object().component<Image>();
  return overlay ? overlay->color.a : 0.0f;
}

Sequence LevelFade::fade(float from, float to, float length, bool removeAtEnd) {
  Image* overlay = object().component<Image>();
  if (overlay) {
    overlay->color = Color{fadeColor.r, fadeColor.g, fadeColor.b, from};
  }
  float elapsed = 0;
  // A length of zero or less skips the loop and goes straight to the end value.
  while (elapsed < length) {
    co_await nextFrame();
    elapsed += engine().time().deltaTime;
    // Looked up afresh after each wait, as the image may be gone by then.
    if ((overlay = object().component<Image>())) {
      const float t = length > 0 ? std::min(1.0f, elapsed / length) : 1.0f;
      overlay->color.a = from + (to - from) * t;
    }
  }
  if ((overlay = object().component<Image>())) {
    overlay->color.a = to;
  }
  if (removeAtEnd) {
    engine().destroy(object());
  }
}

}  // namespace rl
