#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class Collider;

/// A trigger volume under a moving platform or elevator: the player caught in it is
/// crushed (certain death) with a squish where he stood. It crushes once per stay; the
/// player leaving it more than a second later re-arms it.
class ElevatorCrushCollider : public Component {
 public:
  static constexpr const char* kTypeName = "ElevatorCrushCollider";

  // ---- designer fields ----
  AudioClipPtr squishSnd;

  // ---- state ----
  /// The crush of this stay has happened.
  bool fxPlayed = false;
  /// Game time of the last crush.
  float crushTime = 0;

  template <class V>
  void fields(V& v) {
    v("squishSnd", squishSnd);
  }

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace rl
