/*
 * Measures the distance to the target each frame and compares it with three ranges: notice, attack
 * and chase. Two endings exist, Attack from the distance check and Shot from outside, and both
 * return at once when isDead is already set. The mission manager is looked up by object name at
 * each use, so a scene without one skips the calls to it.
 */
#include "mission/Suicide.h"

#include "enemies/CharacterDamage.h"
#include "enemies/ExplosiveObject.h"
#include "mission/GP_manager.h"
#include "offers/ExtraItemADs.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "player/CameraControl.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

GP_manager* missionManager(const Engine& engine) {
  SceneObject* manager = engine.find(CharacterDamage::kManagerName);
  return manager != nullptr ? manager->component<GP_manager>() : nullptr;
}

}  // namespace

void Suicide::start() {
  anim = object().componentInChildren<Animation>();
  agent = object().component<NavAgent>();
  is_suiciderNearbyShow = false;
  if (!Target) {
    if (const CameraControl* rig = CameraControl::main(engine())) {
      Target = rig->playerObj;
    }
  }
}

void Suicide::update() {
  // Once the mission has ended nobody is hurt any more.
  if (isDead || PlayerPref::IsGameOver) {
    return;
  }
  const SceneObject* player = Target.get();
  if (player == nullptr) {
    return;
  }
  const Vec3 playerAt = player->transform().position();
  // The distance is taken in three dimensions, so a player on another floor is farther than a flat
  // map suggests.
  playerDistance = glm::length(playerAt - transform().position());

  if (playerDistance < noticeDistance && !is_suiciderNearbyShow) {
    // Set before is_apply_chang is read: if that is off at the first crossing, the notice is not
    // shown later either.
    is_suiciderNearbyShow = true;
    if (PlayerPref::is_apply_chang) {
      if (GP_manager* manager = missionManager(engine())) {
        if (ExtraItemADs* notices = manager->object().component<ExtraItemADs>()) {
          notices->ExtraTextShow_in();
        }
      }
    }
  }
  if (playerDistance < attackDistance) {
    Attack();
    object().setActive(false);
    // Returning here keeps the chase step from running in the frame of the attack.
    return;
  }
  if (playerDistance < chaseDistance) {
    chase(playerAt);
  }
}

void Suicide::chase(const Vec3& playerAt) {
  repathIn -= engine().time().deltaTime;
  // The countdown starts at 0, so the first chase frame paths at once. With repathInterval 0.3 and
  // frames of 0.1 s, a new path then follows about every third frame.
  if (repathIn > 0) {
    return;
  }
  repathIn = repathInterval;
  if (NavAgent* legs = agent.get()) {
    legs->SetDestination(playerAt);
  }
  play(runClip);
}

void Suicide::Attack() {
  if (isDead) {
    return;
  }
  GP_manager* manager = missionManager(engine());
  if (manager == nullptr) {
    return;
  }
  manager->Timeover(transform().position());
  isDead = true;
}

void Suicide::Shot() {
  if (isDead) {
    return;
  }
  // Set before the vest explodes, so a blast that led back to Shot would stop at the guard and not
  // count a second kill.
  isDead = true;
  if (NavAgent* legs = agent.get()) {
    legs->Stop();
  }
  // The vest goes off where he stood; it outlives its wearer, who is gone with the flash.
  if (ExplosiveObject* vest = exp_obj.get()) {
    vest->transform().setParent(nullptr, true);
    vest->ExplosionBarral();
  }
  ++PlayerPref::KillEnemy;
  if (PlayerPref::is_apply_chang) {
    if (GP_manager* manager = missionManager(engine())) {
      manager->KillEnemy();
    }
  }
  object().setActive(false);
}

void Suicide::play(const std::string& clip) {
  Animation* clips = anim.get();
  // Repeated requests for the clip already playing end here, so chasing does not restart the fade
  // at each new path.
  if (clips == nullptr || clips->IsPlaying(clip)) {
    return;
  }
  clips->CrossFade(clip, 0.2f);
}

}  // namespace rl
