#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class Collider;

/// On a fence's trigger volume: the player or a character walking into the fence
/// rattles it, at most once a second, at the fence's place in the world.
class FenceRustle : public Component {
 public:
  static constexpr const char* kTypeName = "FenceRustle";
  /// A fence rattles at most once in this many seconds.
  static constexpr float kRustleInterval = 1;

  // ---- designer fields ----
  std::vector<AudioClipPtr> fenceRustles;
  float rustleVol = 1;

  // ---- state ----
  /// Game time of the last rattle (long ago at first, so the first touch sounds).
  float lastRustleTime = -1000;

  template <class V>
  void fields(V& v) {
    v("fenceRustles", fenceRustles);
    v("rustleVol", rustleVol);
  }

  void onTriggerEnter(Collider& other) override;
};

}  // namespace rl
