#pragma once

#include <string>

#include "mission/GP_manager.h"
#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/nav/NavAgent.h"

namespace rl {

/// A hostage held in the level. It waits until its guards are dead (each guard's
/// `CharacterDamage` sends it "Rescue_hostage"), then runs through its navigation agent to
/// the place of safety, `Target`, and stands there. Reaching it is the mission's extra task:
/// one unit done, its notice shown and the completion check run. Shot by the player, it
/// dies and the mission is lost two seconds later.
class Hostage : public Component {
 public:
  static constexpr const char* kTypeName = "Hostage";

  /// The states `behavior` takes.
  static constexpr const char* kWaiting = "default";
  static constexpr const char* kFreed = "Fredom";
  static constexpr const char* kSafe = "ReachToTargetPosition";

  // ---- designer fields ----
  /// The place of safety the hostage runs to.
  Ref<SceneObject> Target;
  /// The player, for the distance; the main camera's player when left empty.
  Ref<SceneObject> Player;
  /// Guards that must die before the hostage runs.
  int RescueAfterKillEnemies = 0;
  /// The notice's text when the hostage is safe (a string-table key), followed by the
  /// extra task's count.
  std::string rescuedNotice;
  /// The clips' names on the model's `Animation`.
  std::string idleClip = "Idle";
  std::string runClip = "Run";
  std::string deathClip = "Death";

  // ---- state ----
  Ref<NavAgent> agent;
  Ref<Animation> anim;
  Ref<GP_manager> Ob_GPmanaer;
  std::string behavior = kWaiting;
  bool isDead = false;
  /// It has reached safety and its extra task is counted.
  bool isRescued = false;
  float playerDistance = 0;
  float TargetDistance = 0;
  /// Guards dead so far.
  int KillEnemies = 0;

  template <class V>
  void fields(V& v) {
    v("Target", Target);
    v("Player", Player);
    v("RescueAfterKillEnemies", RescueAfterKillEnemies);
    v("rescuedNotice", rescuedNotice);
    v("idleClip", idleClip);
    v("runClip", runClip);
    v("deathClip", deathClip);
    v("agent", agent);
    v("anim", anim);
    v("behavior", behavior);
    v("isDead", isDead);
    v("isRescued", isRescued);
    v("playerDistance", playerDistance);
    v("TargetDistance", TargetDistance);
    v("KillEnemies", KillEnemies);
  }

  template <class M>
  static void methods(M& m) {
    m("Rescue_hostage", &Hostage::Rescue_hostage);
    m("Die", &Hostage::Die);
  }

  void start() override;
  void update() override;

  /// One of its guards died; the last one frees it.
  void Rescue_hostage();
  /// Shot: it falls, and the mission fails two seconds later. Only the first call counts.
  void Die();

 private:
  /// Counts the rescue as the mission's extra task, once.
  void countRescue();
  Sequence failMission();
  void play(const std::string& clip);
};

}  // namespace rl
