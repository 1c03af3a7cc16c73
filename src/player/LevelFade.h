#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// The level's fade: a full-screen overlay of `fadeColor` above the whole interface that
/// clears from opaque when a level begins, or darkens to opaque before a level reloads.
class LevelFade : public Component {
 public:
  static constexpr const char* kTypeName = "LevelFade";

  Color fadeColor{0, 0, 0, 1};

  template <class V>
  void fields(V& v) {
    v("fadeColor", fadeColor);
  }

  /// Builds the overlay, fully clear: nothing shows until a fade starts.
  void awake() override;
  /// From opaque to clear over `length` seconds of game time; then the object is removed.
  void FadeIn(float length);
  /// From clear to opaque over `length` seconds of game time; the screen stays covered.
  void FadeOut(float length);
  /// Opacity of the overlay now, 0..1.
  float opacity() const;

 private:
  Sequence fade(float from, float to, float length, bool removeAtEnd);
};

}  // namespace rl
