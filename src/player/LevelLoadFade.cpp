/*
 * Lays a coloured full-screen image over a carrier object and lets one sequence move its alpha
 * frame by frame. A fade to opaque then loads the active scene again by its build number, and in
 * both directions the carrier is destroyed at the end. The sequence reaches the image only through
 * the shared carrier reference, so that reference has to be filled before it starts.
 */
#include "player/LevelLoadFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "player/PainFade.h"

namespace rl {

namespace {
/// Above the pain flash, so a restart's black covers a hit taken meanwhile.
constexpr int kLevelFadeOrder = PainFade::kOverlayOrder + 1;
}  // namespace

SceneObject& LevelLoadFade::fadeObject() {
  if (!LevelLoadFadeobj) {
    // Stored rather than just returned, because fade() reads the reference alone and would
    // otherwise neither animate nor remove the overlay.
    LevelLoadFadeobj = Ref<SceneObject>(&object());
  }
  return *LevelLoadFadeobj;
}

void LevelLoadFade::FadeAndLoadLevel(const Color& color, float fadeLength, bool fadeIn) {
  SceneObject& carrier = fadeObject();
  carrier.setLayer(PainFade::kOverlayLayer);
  Image& overlay = PainFade::makeOverlay(carrier, kLevelFadeOrder);
  overlay.sprite = "";
  overlay.color = Color{color.r, color.g, color.b, fadeIn ? 1.0f : 0.0f};
  if (!fadeIn) {
    // The overlay, and this fade that removes it, stay up while the level is built again.
    for (SceneObject* top : {&carrier, &object()}) {
      while (top->transform().parent() != nullptr) {
        top = &top->transform().parent()->object();
      }
      top->setKeepAcrossScenes(true);
    }
  }
  // An earlier fade would write the same alpha and destroy the carrier in the middle of this one.
  stopAllSequences();
  startSequence(fade(std::max(0.0f, fadeLength), fadeIn));
}

float LevelLoadFade::opacity() const {
  const SceneObject* carrier = LevelLoadFadeobj ? LevelLoadFadeobj.get() : &object();
  const Image* overlay = carrier->component<Image>();
  return overlay ? overlay->color.a : 0.0f;
}

Sequence LevelLoadFade::fade(float fadeLength, bool fadeIn) {
  const float from = fadeIn ? 1.0f : 0.0f;
  const float to = fadeIn ? 0.0f : 1.0f;
  float elapsed = 0;
  while (elapsed < fadeLength) {
    co_await nextFrame();
    elapsed += engine().time().deltaTime;
    if (Image* overlay = LevelLoadFadeobj ? LevelLoadFadeobj->component<Image>() : nullptr) {
      // Darkening over 2 s, 0.5 s in: 0 + 1 * 0.25 = 0.25. The cap keeps a long last frame from
      // overshooting.
      overlay->color.a = from + (to - from) * std::min(1.0f, elapsed / fadeLength);
    }
  }
  if (Image* overlay = LevelLoadFadeobj ? LevelLoadFadeobj->component<Image>() : nullptr) {
    overlay->color.a = to;
  }
  if (!fadeIn) {
    const Scene& level = engine().scenes().activeScene();
    if (level.buildIndex < 0) {
      Log::warning(
          "LevelLoadFade on {}: level \"{}\" has no build number to load again; it goes on",
          object().path(), level.name);
    } else {
      engine().scenes().loadScene(level.buildIndex);
    }
  }
  co_await wait(removeAfter);
  if (LevelLoadFadeobj) {
    engine().destroy(*LevelLoadFadeobj);
  }
}

}  // namespace rl
