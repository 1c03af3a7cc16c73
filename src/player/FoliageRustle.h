#pragma once

#include "platform/core/Component.h"

namespace rl {

class AudioSource;
class Collider;
class Footsteps;

/// On a bush's or a hedge's trigger volume: the player or a character pushing into the
/// foliage rustles it, with the rustles the player's footstep component lists.
class FoliageRustle : public Component {
 public:
  static constexpr const char* kTypeName = "FoliageRustle";
  /// Metres beyond which a rustle is no longer heard.
  static constexpr float kHearingDistance = 10;

  // ---- state ----
  /// Positional source that plays the rustles (added at start).
  Ref<AudioSource> rustleFx;
  /// The player's footstep component, whose foliageRustles and foliageRustleVol are used
  /// (found at start through the main camera's rig).
  Ref<Footsteps> FootstepsComponent;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rl
