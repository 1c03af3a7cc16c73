#pragma once

#include "platform/core/Component.h"

namespace rl {

/// Slow motion on demand (bound in the scene): `DoSlowmotion` sets the time scale to
/// `slowdownFactor` and shortens the physics step with it, so bodies move smoothly in slow
/// motion. It does not bring time back; the player's bullet-time easing does.
class TimeManager : public Component {
 public:
  static constexpr const char* kTypeName = "TimeManager";

  // ---- designer fields ----
  float slowdownFactor = 0.05f;
  /// Kept for the scenes that set it; the slow motion lasts until something restores time.
  float slowdownLength = 2;

  template <class V>
  void fields(V& v) {
    v("slowdownFactor", slowdownFactor);
    v("slowdownLength", slowdownLength);
  }

  template <class M>
  static void methods(M& m) {
    m("DoSlowmotion", &TimeManager::DoSlowmotion);
  }

  void DoSlowmotion();
};

}  // namespace rl
