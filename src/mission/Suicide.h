#pragma once

#include <string>

#include "enemies/ExplosiveObject.h"
#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"

namespace rl {

/// A suicide attacker: a man in an explosive vest who runs at the player once the player
/// comes within `chaseDistance`, warns once (the "suicider nearby" notice) within
/// `noticeDistance`, and within `attackDistance` blows himself up on the player, who dies of
/// it (the mission manager's `Timeover`). Shot before he gets there, his vest goes off where
/// he stands and hurts only what is near him; the mission counts him as a kill.
class Suicide : public Component {
 public:
  static constexpr const char* kTypeName = "Suicide";

  // ---- designer fields ----
  std::string behavior = "default";
  /// The player; the main camera's player when left empty.
  Ref<SceneObject> Target;
  /// The vest that goes off when he is shot.
  Ref<ExplosiveObject> exp_obj;
  /// Metres within which he runs at the player (0: he stands).
  float chaseDistance = 0;
  /// Metres within which the one "suicider nearby" notice shows.
  float noticeDistance = 30;
  /// Metres within which he reaches the player and the player dies.
  float attackDistance = 3;
  /// Seconds between new paths to the player while running.
  float repathInterval = 0.3f;
  std::string idleClip = "Idle";
  std::string runClip = "Run";

  // ---- state ----
  Ref<Animation> anim;
  Ref<NavAgent> agent;
  bool is_suiciderNearbyShow = false;
  bool isDead = false;
  float playerDistance = 0;
  /// Seconds until the next path to the player.
  float repathIn = 0;

  template <class V>
  void fields(V& v) {
    v("behavior", behavior);
    v("Target", Target);
    v("exp_obj", exp_obj);
    v("chaseDistance", chaseDistance);
    v("noticeDistance", noticeDistance);
    v("attackDistance", attackDistance);
    v("repathInterval", repathInterval);
    v("idleClip", idleClip);
    v("runClip", runClip);
    v("anim", anim);
    v("agent", agent);
    v("is_suiciderNearbyShow", is_suiciderNearbyShow);
    v("isDead", isDead);
    v("playerDistance", playerDistance);
    v("repathIn", repathIn);
  }

  template <class M>
  static void methods(M& m) {
    m("Attack", &Suicide::Attack);
    m("Shot", &Suicide::Shot);
  }

  void start() override;
  void update() override;

  /// He has reached the player: the blast kills the player (through the mission manager).
  void Attack();
  /// The player's shot set his vest off where he stands; counted as a kill. Once.
  void Shot();

 private:
  void chase(const Vec3& playerAt);
  void play(const std::string& clip);
};

}  // namespace rl
