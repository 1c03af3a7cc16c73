#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class AI;
class Collider;
class SceneObject;

/// One link of a chain of zones that leads a character ahead of the player: when the
/// player is in the zone the character goes to movePosition (with a line from
/// followSnds), the next link is switched on, and once the character has arrived it turns
/// to face the player and this link switches itself off. Each link leads once; only the
/// starting link is on when the level starts.
class MoveTrigger : public Component {
 public:
  static constexpr const char* kTypeName = "MoveTrigger";

  // ---- designer fields ----
  /// The character led along the chain.
  Ref<AI> npcToMove;
  /// Where this link sends it.
  Ref<SceneObject> movePosition;
  /// Run there instead of walking.
  bool runToGoal = false;
  /// The link switched on once this one has sent the character off.
  Ref<MoveTrigger> nextMoveTrigger;
  /// The first link of the chain, on from the start.
  bool isStartingTrigger = false;
  /// Lines the character may say as it sets off, and their volume.
  std::vector<AudioClipPtr> followSnds;
  float followVol = 0.7f;

  // ---- state ----
  /// The character has been sent off by this link.
  bool moved = false;
  /// The character has arrived and turned to the player.
  bool rotated = false;

  template <class V>
  void fields(V& v) {
    v("npcToMove", npcToMove);
    v("movePosition", movePosition);
    v("runToGoal", runToGoal);
    v("nextMoveTrigger", nextMoveTrigger);
    v("isStartingTrigger", isStartingTrigger);
    v("followSnds", followSnds);
    v("followVol", followVol);
    v("moved", moved);
    v("rotated", rotated);
  }

  void start() override;
  void update() override;
  void onTriggerStay(Collider& other) override;

  /// Switches this link on for a fresh lead (the link before it calls this).
  void activate();

 private:
  /// Switched on by the link before it before its own start ran: it stays on.
  bool linkedOn_ = false;
};

}  // namespace rl
