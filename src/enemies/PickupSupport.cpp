/*
 * Gives pickup items helpers that keep no state of their own and answer a missing camera rig,
 * player or component with null, false or an early return. The ration helpers fit together in
 * order: findPlayer fills the item's cached references, takeRation changes the meter and the
 * health, and soundRation turns that result into a clip and a removal answer. Destroying the item
 * stays with the caller.
 */
#include "enemies/PickupSupport.h"

#include <algorithm>

#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl::pickup {

namespace {

constexpr const char* kManagerName = "GP_Manager";
constexpr float kVolume = 0.75f;
constexpr float kBlend = 1;
constexpr float kPitch = 1;
constexpr float kMinDistance = 1;
constexpr float kMaxDistance = 500;

}  // namespace

void playSound(Engine& engine, const AudioClipPtr& clip, const Vec3& position) {
  if (clip) {
    PlayAudioAtPos::PlayClipAt(engine, clip, position, kVolume, kBlend, kPitch, kMinDistance,
                               kMaxDistance);
  }
}

void ignorePlayerBody(SceneObject& item) {
  Engine& engine = item.engine();
  const CameraControl* rig = CameraControl::main(engine);
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  if (player == nullptr) {
    return;
  }
  // The capsule belongs to the walker somewhere below the player object, so it is reached through
  // the children. Nothing is retried here: if the player does not exist yet, the item keeps
  // colliding with it.
  const FPSRigidBodyWalker* walker = player->componentInChildren<FPSRigidBodyWalker>(true);
  CapsuleCollider* capsule = walker != nullptr ? walker->capsule() : nullptr;
  Physics* physics = engine.service<Physics>();
  if (capsule == nullptr || physics == nullptr) {
    return;
  }
  for (Collider* own : item.components<Collider>()) {
    physics->ignoreCollision(*own, *capsule, true);
  }
}

GP_manager* missionManager(Engine& engine) {
  // The flag is tested first, so without it no search by name is made.
  if (!PlayerPref::is_apply_chang) {
    return nullptr;
  }
  SceneObject* manager = engine.find(kManagerName);
  return manager != nullptr ? manager->component<GP_manager>() : nullptr;
}

SceneObject* weaponNumbered(const PlayerWeapons& inventory, int number) {
  for (const Ref<SceneObject>& ref : inventory.weaponOrder) {
    SceneObject* weapon = ref.get();
    const WeaponBehavior* behavior =
        weapon != nullptr ? weapon->component<WeaponBehavior>() : nullptr;
    // The first match in inventory order wins; empty slots and objects without a WeaponBehavior
    // are skipped.
    if (behavior != nullptr && behavior->weaponNumber == number) {
      return weapon;
    }
  }
  return nullptr;
}

bool takeRation(FPSPlayer& player, bool meterInUse, float meterPoints, int toRemove,
                int healthToRestore, void (FPSPlayer::*lower)(float)) {
  // Health plays no part in this test, so a ration is used up even at full health. With 5 points
  // left and toRemove 20, `lower` receives -5; with 90 of 100 hit points and 25 to restore, 10 are
  // healed.
  if (!meterInUse || meterPoints <= 0) {
    return false;
  }
  (player.*lower)(-std::min(static_cast<float>(toRemove), meterPoints));
  const float missing = std::max(player.maximumHitPoints - player.hitPoints, 0.0f);
  player.HealPlayer(std::min(static_cast<float>(healthToRestore), missing), false);
  return true;
}

FPSPlayer* findPlayer(Engine& engine, Ref<SceneObject>& playerObj, Ref<FPSPlayer>& vitals) {
  // Only a found FPSPlayer ends the searching; after a failed lookup the next call tries again.
  if (!vitals) {
    const CameraControl* rig = CameraControl::main(engine);
    playerObj = rig != nullptr ? rig->playerObj.get() : nullptr;
    SceneObject* body = playerObj.get();
    vitals = body != nullptr ? body->component<FPSPlayer>() : nullptr;
  }
  return vitals.get();
}

bool soundRation(SceneObject& item, bool taken, bool removeOnUse, const AudioClipPtr& pickupSound,
                 const AudioClipPtr& fullSound) {
  playSound(item.engine(), taken ? pickupSound : fullSound, item.transform().position());
  return taken && removeOnUse;
}

}  // namespace rl::pickup
