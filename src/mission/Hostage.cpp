/*
 * Each frame the hostage measures its distance to safety and acts on `behavior`, which works as a
 * one-shot order: the branch that carries it out sets it back to waiting. Guard deaths raise a
 * count, and the last one needed gives the run order; being in range of safety then gives the safe
 * order, which ends in a rescue counted once. Death stops the updates and leads, through a delayed
 * sequence, to the manager's `GameOver`.
 */
#include "mission/Hostage.h"

#include <string>

#include "enemies/CharacterDamage.h"
#include "mission/GP_animation.h"
#include "mission/GP_manager.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "player/CameraControl.h"
#include "state/PlayerPref.h"
#include "text/Localization.h"

namespace rl {

namespace {

/// Within this many metres of the place of safety the hostage is safe.
constexpr float kSafeDistance = 1;
/// Seconds from the fatal shot to the lost mission.
constexpr float kGameOverDelay = 2;
/// Seconds the fallen hostage stays in the level.
constexpr float kBodyStayTime = 10;

}  // namespace

void Hostage::start() {
  agent = object().component<NavAgent>();
  anim = object().componentInChildren<Animation>();
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find(CharacterDamage::kManagerName)) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
  if (!Player) {
    if (const CameraControl* rig = CameraControl::main(engine())) {
      Player = rig->playerObj;
    }
  }
}

void Hostage::update() {
  if (isDead) {
    return;
  }
  const Vec3 at = transform().position();
  if (const SceneObject* player = Player.get()) {
    playerDistance = glm::length(player->transform().position() - at);
  }
  const SceneObject* safety = Target.get();
  if (safety != nullptr) {
    TargetDistance = glm::length(safety->transform().position() - at);
    // Only a freed hostage heads for safety; one that merely stands near it waits on.
    if (TargetDistance <= kSafeDistance && KillEnemies >= RescueAfterKillEnemies) {
      // Set again in each frame spent in range, so the safe branch keeps running; `play` and
      // `countRescue` ignore the repeats. It also replaces a pending run order, so a hostage freed
      // within 1 m of safety never starts to run.
      behavior = kSafe;
    }
  }

  if (behavior == kFreed) {
    if (NavAgent* legs = agent.get(); legs != nullptr && safety != nullptr) {
      legs->SetDestination(safety->transform().position());
    }
    play(runClip);
    behavior = kWaiting;  // the agent keeps walking
  } else if (behavior == kSafe) {
    play(idleClip);
    behavior = kWaiting;
    if (NavAgent* legs = agent.get()) {
      legs->Stop();
    }
    countRescue();
  }
}

void Hostage::Rescue_hostage() {
  ++KillEnemies;
  // Equality lets a single call give the order: with 3 guards the third call frees the hostage,
  // and a fourth would not restart the run.
  if (KillEnemies == RescueAfterKillEnemies) {
    behavior = kFreed;
  }
}

void Hostage::Die() {
  if (isDead) {
    return;
  }
  isDead = true;
  if (NavAgent* legs = agent.get()) {
    legs->Stop();
  }
  play(deathClip);
  // The body's 10 s outlast the 2 s wait in `failMission`, which still reads this component's
  // manager reference.
  engine().destroy(object(), kBodyStayTime);
  startSequence(failMission());
}

Sequence Hostage::failMission() {
  co_await wait(kGameOverDelay);
  if (GP_manager* manager = Ob_GPmanaer.get()) {
    manager->GameOver();
  }
}

void Hostage::countRescue() {
  if (isRescued) {
    return;
  }
  isRescued = true;
  GP_manager* manager = Ob_GPmanaer.get();
  if (manager == nullptr) {
    return;
  }
  // Raised before the notice is built, so its text shows the new count, such as 1/2 after the
  // first of two.
  ++PlayerPref::ExtraTask_achivement;
  if (GP_animation* notices = manager->object().component<GP_animation>()) {
    notices->ExtraTaskCompleteShow(Localization::Get(&object(), rescuedNotice) + "  " +
                                   std::to_string(PlayerPref::ExtraTask_achivement) + "/" +
                                   std::to_string(PlayerPref::TotalExtraTask));
  }
  manager->CheckMissionCompleteCondition();
}

void Hostage::play(const std::string& clip) {
  Animation* clips = anim.get();
  if (clips == nullptr || clips->IsPlaying(clip)) {
    return;
  }
  clips->CrossFade(clip, 0.2f);
}

}  // namespace rl
