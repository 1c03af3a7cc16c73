/*
 * Turns hits on one body part into damage on the soldier that owns it, and handles what follows a
 * kill by the player: sound, possible slow motion and statistics. The soldier is reached through
 * the AI reference, without which a hit is only logged. Collisions between living and dead
 * soldiers are also switched off here, pair by pair.
 */
#include "enemies/LocationDamage.h"

#include <string>

#include "enemies/CharacterDamage.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The kill sound plays only for an attacker nearer than this.
constexpr float kHeadShotReach = 500000;
/// The kill sound: volume, blend, pitch, nearest and farthest distance.
constexpr float kHeadShotVolume = 0.6f;
constexpr float kHeadShotMaxDistance = 500;

}  // namespace

void LocationDamage::onEnable() {
  myTransform = &transform();
  thisRigidBody = object().component<RigidBody>();
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find(CharacterDamage::kManagerName)) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
}

// Acts only from the living side: this part's AI must be enabled and the other's disabled or
// missing. Two living soldiers therefore keep colliding.
void LocationDamage::onCollisionEnter(const Collision& collision) {
  const AI* own = AIComponent.get();
  Collider* other = collision.collider;
  if (own == nullptr || !own->enabled() || other == nullptr) {
    return;
  }
  const LocationDamage* body = other->object().component<LocationDamage>();
  if (body == nullptr) {
    return;
  }
  const AI* theirs = body->AIComponent.get();
  if (theirs != nullptr && theirs->enabled()) {
    return;
  }
  Collider* mine =
      collision.thisCollider != nullptr ? collision.thisCollider : object().component<Collider>();
  if (mine == nullptr) {
    return;
  }
  if (Physics* physics = engine().service<Physics>()) {
    physics->ignoreCollision(*mine, *other, true);
  }
}

void LocationDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion) {
  AI* ai = AIComponent.get();
  CharacterDamage* character = ai != nullptr ? ai->CharacterDamageComponent.get() : nullptr;
  if (character == nullptr) {
    Log::warning(
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI "
        "script component, please set reference in inspector.");
    return;
  }
  // Damage from others goes through unscaled and skips the kill sound, slow motion and statistics
  // below.
  if (!isPlayer) {
    character->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion,
                           thisRigidBody.get(), damageForce);
    return;
  }

  // A corpse swap outside a frame (tools, tests) takes this location with the soldier at
  // once, so what the rest needs is held here.
  const bool wasAlive = character->hitPoints > 0;
  Ref<CharacterDamage> soldier(character);
  Ref<LocationDamage> self(this);
  Ref<GP_manager> manager = Ob_GPmanaer;
  const std::string area = ShotArea;
  // Only the player's damage is scaled: 40 on a part with factor 2.5 arrives as 100.
  character->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true,
                         isExplosion, thisRigidBody.get(), damageForce);
  // An emptied reference means the soldier was removed by this hit, which counts as a kill. With
  // 30 hit points left, a hit that leaves 0 is a kill; the next one finds wasAlive false and is
  // not.
  const bool killed = wasAlive && (!soldier || soldier->hitPoints <= 0);
  // `self` is tested first because the members read after it are gone if this location was
  // destroyed with the soldier.
  if (self && headShot && !headShotState && killed) {
    const Vec3 soldierPos = soldier ? soldier->transform().position() : transform().position();
    if (glm::length(soldierPos - attackerPos) < kHeadShotReach && !isExplosion) {
      PlayAudioAtPos::PlayClipAt(engine(), headShot, transform().position(), kHeadShotVolume, 0, 1,
                                 1, kHeadShotMaxDistance);
      const float roll = engine().random().value();
      // With a chance of 0.25, a roll of 0.2 starts slow motion and 0.3 does not. The test above 0
      // keeps a roll of exactly 0 from passing when the chance is 0.
      if (sloMoKillChance > 0 && roll <= sloMoKillChance) {
        const CameraControl* rig = CameraControl::main(engine());
        SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
        if (FPSPlayer* vitals = player != nullptr ? player->component<FPSPlayer>() : nullptr) {
          vitals->ActivateBulletTime(sloMoTime);
        }
      }
    }
    headShotState = true;
  }
  // Only the hit that killed counts: a soldier left lying inert, or the later pellets of
  // the same shot, meet hit points already at 0.
  if (killed) {
    // Uses the held manager and the copied name, so the kill is counted even when this location no
    // longer exists.
    if (GP_manager* mission = manager.get()) {
      mission->SaveTotalHeadShoot(area);
    }
  }
}

}  // namespace rl
