#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// The level's fade: a full-screen overlay of one colour above the whole interface that
/// clears from opaque as a level begins, or darkens to opaque and then loads the level
/// again (the player's restart).
class LevelLoadFade : public Component {
 public:
  static constexpr const char* kTypeName = "LevelLoadFade";

  /// The object that carries the overlay; this component's own when left empty.
  Ref<SceneObject> LevelLoadFadeobj;
  /// Seconds the overlay stays after a fade (and after the reload) before it is removed.
  float removeAfter = 1;

  template <class V>
  void fields(V& v) {
    v("LevelLoadFadeobj", LevelLoadFadeobj);
    v("removeAfter", removeAfter);
  }

  /// Covers the screen with `color` and fades it over `fadeLength` seconds of game time:
  /// with `fadeIn` from opaque to clear; otherwise from clear to opaque, then the active
  /// scene loads again under the overlay, kept across the load. Either way the overlay's
  /// object goes `removeAfter` seconds later.
  void FadeAndLoadLevel(const Color& color, float fadeLength, bool fadeIn);
  /// Opacity of the overlay now, 0..1 (0 before any fade).
  float opacity() const;

 private:
  SceneObject& fadeObject();
  Sequence fade(float fadeLength, bool fadeIn);
};

}  // namespace rl
