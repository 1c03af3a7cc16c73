#include "enemies/CharacterDamage.h"

#include <algorithm>
#include <optional>

#include "enemies/AI.h"
#include "enemies/FacingtoCanera.h"
#include "enemies/NPCAttack.h"
#include "enemies/NPCRegistry.h"
#include "enemies/NPCSpawner.h"
#include "enemies/RemoveBody.h"
#include "enemies/WeaponPickup.h"
#include "mission/GP_manager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateStore.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// Below this share of its hit points a soldier turns on whoever hurts it.
constexpr float kTurnOnAttackerShare = 0.65f;
/// A melee blow from behind does this many times its damage.
constexpr float kBackstabFactor = 32;
/// The minimap marker's object outlives the death by this long.
constexpr float kMarkerLinger = 1;
/// The death cry: volume, blend, pitch, nearest and farthest distance.
constexpr float kDieSoundVolume = 1;
constexpr float kDieSoundMaxDistance = 500;
/// The push of a ragdoll's bones waits this long, so the bones have left the animation.
constexpr float kForceDelay = 0.02f;
/// A blast throws bodies as if it went off this far below its centre.
constexpr float kBlastDepth = 2.5f;
/// Impulse range of a blast on a ragdoll's bones, and on a corpse's.
constexpr float kRagdollBlastMin = 2.5f;
constexpr float kRagdollBlastMax = 4.5f;
constexpr float kCorpseBlastMin = 4.5f;
constexpr float kCorpseBlastMax = 7.5f;
/// The corpse push: probe radius and reach, and the impulse of a shot.
constexpr float kPushProbeRadius = 0.2f;
constexpr float kPushProbeReach = 750;
constexpr float kCorpseShotImpulse = 10;
/// The corpse's bone a shot pushes when the probe meets nothing.
constexpr const char* kChestName = "Chest";
/// The dropped gun lies turned over and a little ahead of the body.
constexpr Vec3 kGunDropTurn{0, 180, 180};
constexpr float kGunDropAhead = 0.35f;

/// The unit vector from `from` to `to`, or zero when they meet.
Vec3 unitFrom(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  return length > 1e-6f ? d / length : Vec3(0);
}

/// The player's body capsule, while the player's object is active.
CapsuleCollider* activePlayerCapsule(Engine& engine) {
  const CameraControl* rig = CameraControl::main(engine);
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  if (player == nullptr) {
    return nullptr;
  }
  FPSRigidBodyWalker* walker = player->componentInChildren<FPSRigidBodyWalker>(true);
  if (walker == nullptr || !walker->object().activeInHierarchy()) {
    return nullptr;
  }
  return walker->capsule();
}

}  // namespace

void CharacterDamage::onEnable() {
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find(kManagerName)) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
  myTransform = &transform();
  RemoveBodyComponent = object().component<RemoveBody>();
  if (RemoveBodyComponent) {
    // The timer only runs once the soldier is dead (whether or not the body is to go, a
    // running timer would take the living soldier away).
    RemoveBodyComponent->setEnabled(false);
  }
  if (!AIComponent) {
    AIComponent = object().component<AI>();
  }
  if (AI* ai = AIComponent.get(); ai != nullptr && !ai->CharacterDamageComponent) {
    // The hit locations reach these hit points through the brain.
    ai->CharacterDamageComponent = this;
  }
  initialHitPoints = hitPoints;
  bodies.clear();
  for (RigidBody* body : object().componentsInChildren<RigidBody>(true)) {
    bodies.emplace_back(body);
  }
  if (FacingtoCanera* bar = powerBar()) {
    bar->TotalPoint = hitPoints;
    bar->powerbarset(hitPoints);
  }
}

FacingtoCanera* CharacterDamage::powerBar() const {
  SceneObject* holder = object().findChild("powerbar");
  if (holder == nullptr) {
    return nullptr;
  }
  SceneObject* red = holder->findChild("redbar");
  return red != nullptr ? red->component<FacingtoCanera>() : nullptr;
}

void CharacterDamage::setpowerbar() {
  if (FacingtoCanera* bar = powerBar()) {
    bar->powerbarset(hitPoints);
  }
}

std::vector<Collider*> CharacterDamage::ownColliders() const {
  std::vector<Collider*> out;
  if (const AI* ai = AIComponent.get(); ai != nullptr && !ai->colliders.empty()) {
    for (const Ref<Collider>& ref : ai->colliders) {
      if (Collider* collider = ref.get()) {
        out.push_back(collider);
      }
    }
    return out;
  }
  return object().componentsInChildren<Collider>(true);
}

Component* CharacterDamage::animationDriver() const {
  const AI* ai = AIComponent.get();
  if (ai != nullptr && ai->useAnimator) {
    if (Animator* animator = ai->AnimatorComponent.get()) {
      return animator;
    }
    return object().componentInChildren<Animator>(true);
  }
  if (ai != nullptr) {
    if (Animation* clips = ai->AnimationComponent.get()) {
      return clips;
    }
  }
  return object().componentInChildren<Animation>(true);
}

void CharacterDamage::update() {
  if (bodies.size() < 2) {
    return;
  }
  if (!ragdollActive && !ragdollState) {
    // Alive: the bones follow the animation, and the soldier's own colliders keep out of
    // each other's way.
    for (const Ref<RigidBody>& ref : bodies) {
      if (RigidBody* body = ref.get()) {
        body->isKinematic = true;
      }
    }
    if (Physics* physics = engine().service<Physics>()) {
      const std::vector<Collider*> own = ownColliders();
      for (size_t i = 0; i < own.size(); ++i) {
        for (size_t j = i + 1; j < own.size(); ++j) {
          physics->ignoreCollision(*own[i], *own[j], true);
        }
      }
    }
    if (SceneObject* gun = gunObj.get()) {
      gun->setActive(true);
    }
    if (SceneObject* spawned = gunInst.get()) {
      engine().destroy(*spawned);
      gunInst = nullptr;
    }
    ragdollState = true;
    return;
  }
  if (ragdollActive && ragdollState) {
    fallAsRagdoll();
    ragdollState = false;
  }
}

void CharacterDamage::fallAsRagdoll() {
  if (Component* driver = animationDriver()) {
    if (auto* clips = dynamic_cast<Animation*>(driver)) {
      clips->Stop();
    }
    driver->setEnabled(false);
  }
  if (Physics* physics = engine().service<Physics>()) {
    const std::vector<Collider*> own = ownColliders();
    CapsuleCollider* capsule = activePlayerCapsule(engine());
    for (size_t i = 0; i < own.size(); ++i) {
      for (size_t j = i + 1; j < own.size(); ++j) {
        physics->ignoreCollision(*own[i], *own[j], false);
      }
      if (capsule != nullptr) {
        physics->ignoreCollision(*own[i], *capsule, true);
      }
    }
  }
  for (const Ref<RigidBody>& ref : bodies) {
    if (RigidBody* body = ref.get()) {
      body->isKinematic = false;
    }
  }
  dropGun();
}

void CharacterDamage::dropGun() {
  SceneObject* held = gunObj.get();
  if (held == nullptr) {
    return;
  }
  held->setActive(false);
  if (gunItem.empty()) {
    return;
  }
  SceneObject* original = engine().templates().get(gunItem);
  if (original == nullptr) {
    return;
  }
  const Transform& hand = held->transform();
  SceneObject* gun = engine().spawn(*original, hand.position(), hand.rotation());
  if (gun == nullptr) {
    return;
  }
  gunInst = gun;
  gun->transform().rotate(kGunDropTurn);
  gun->transform().translate(transform().forward() * kGunDropAhead);
  if (gunStayTime > 0) {
    if (WeaponPickup* pickup = gun->component<WeaponPickup>()) {
      pickup->StartDestroyWeapon(gunStayTime);
    }
  }
}

void CharacterDamage::turnOnAttacker(Transform* attacker, bool isPlayer, bool isExplosion) {
  AI* ai = AIComponent.get();
  if (ai == nullptr || ai->damaged || ai->huntPlayer || attacker == nullptr || isExplosion) {
    return;
  }
  if (initialHitPoints <= 0 || hitPoints / initialHitPoints >= kTurnOnAttackerShare) {
    return;
  }
  if (isPlayer) {
    if (ai->ignoreFriendlyFire) {
      return;
    }
    const CameraControl* rig = CameraControl::main(engine());
    SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
    if (player == nullptr) {
      return;
    }
    ai->target = player;
    const FPSRigidBodyWalker* walker = player->componentInChildren<FPSRigidBodyWalker>(true);
    const CapsuleCollider* capsule = walker != nullptr ? walker->capsule() : nullptr;
    ai->targetEyeHeight = capsule != nullptr ? capsule->height / 4 : 0;
    ai->playerAttacked = true;
    ai->TargetAIComponent = nullptr;
    ai->damaged = true;
    return;
  }
  AI* other = attacker->object().componentInParent<AI>();
  if (other == nullptr || other == ai || other->factionNum == ai->factionNum) {
    return;
  }
  ai->target = &other->object();
  ai->TargetAIComponent = other;
  ai->targetEyeHeight = other->eyeHeight;
  ai->damaged = true;
}

bool CharacterDamage::playerHoldsMelee() const {
  const CameraControl* rig = CameraControl::main(engine());
  const WeaponBehavior* weapon = rig != nullptr ? rig->weaponInHand() : nullptr;
  return weapon != nullptr && (weapon->meleeSwingDelay > 0 || weapon->meleeActive);
}

void CharacterDamage::playerBulletTime(float duration) {
  const CameraControl* rig = CameraControl::main(engine());
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  if (FPSPlayer* vitals = player != nullptr ? player->component<FPSPlayer>() : nullptr) {
    vitals->ActivateBulletTime(duration);
  }
}

void CharacterDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos,
                                  Transform* attacker, bool isPlayer, bool isExplosion,
                                  RigidBody* hitBody, float bodyForce) {
  setpowerbar();
  if (hitPoints <= 0) {
    return;
  }
  turnOnAttacker(attacker, isPlayer, isExplosion);

  AI* ai = AIComponent.get();
  if (hitPoints - damage <= 0) {
    hitPoints = 0;
  } else if (isPlayer && !isExplosion && ai != nullptr && ai->playerIsBehind &&
             playerHoldsMelee()) {
    // Only the player's own blade stabs in the back; a blast or another soldier's shot
    // while the player stands behind does its plain damage.
    hitPoints -= damage * kBackstabFactor;
    if (sloMoBackstab) {
      playerBulletTime(sloMoBackstabTime);
    }
  } else {
    hitPoints -= damage;
  }

  // The bar shows this hit at once, not only once the next one lands.
  setpowerbar();
  attackerPos2 = attackerPos;
  attackDir2 = attackDir;
  explosionCheck = isExplosion;
  if (ai != nullptr) {
    ai->attackedTime = static_cast<float>(engine().time().time);
  }
  if (hitPoints > 0) {
    return;
  }

  // ---- death ----
  for (const MethodBinding& binding : onDie) {
    binding.invoke();
  }
  if (ai != nullptr) {
    if (AudioSource* voice = ai->vocalFx.get()) {
      voice->Stop();
    }
  }
  const float roll = engine().random().value();
  if (isPlayer && sloMoDeathChance > 0 && roll <= sloMoDeathChance) {
    playerBulletTime(sloMoDeathTime);
  }

  Ref<GP_manager> manager = Ob_GPmanaer;
  Ref<SceneObject> hostage = Hostage;
  Ref<MinimapMarker> marker = MMIcon;
  if (bodies.size() < 2 || DoNotUsetRegdoll) {
    applyingDamage_ = true;
    Die();
    applyingDamage_ = false;
  } else if (!ragdollActive) {
    RagDollDie(hitBody, bodyForce);
  }

  if (PlayerPref::is_apply_chang) {
    if (MinimapMarker* icon = marker.get()) {
      // A marker on the soldier's own object goes alone; the body is not the marker's.
      icon->retire(object(), kMarkerLinger);
    }
  }
  object().setName(kDeadName);

  ++PlayerPref::KillEnemy;
  if (GP_manager* mission = manager.get()) {
    mission->KillEnemy();
    if (isPlayer && !isExplosion) {
      // The player's shot: how far the soldier stood from the player's eye.
      mission->SaveTotalDistanceShot(glm::length(transform().position() - attackerPos));
    }
  }
  setpowerbar();
  if (SceneObject* guarded = hostage.get()) {
    engine().send(*guarded, kRescueHostage);
  }
  if (SceneObject* swapped = doomed_.get()) {
    doomed_ = nullptr;
    engine().destroy(*swapped);
  }
}

void CharacterDamage::playDieSound() {
  if (dieSound && PlayerPref::IsSoundOn) {
    PlayAudioAtPos::PlayClipAt(engine(), dieSound, transform().position(), kDieSoundVolume, 1, 1, 1,
                               kDieSoundMaxDistance);
  }
}

void CharacterDamage::unregister() {
  AI* ai = AIComponent.get();
  if (ai == nullptr) {
    return;
  }
  if (NPCRegistry* registry = ai->NPCRegistryComponent.get()) {
    registry->UnregisterNPC(*ai);
  }
  // A spawned soldier also leaves its spawner's count (and its wave's).
  if (NPCSpawner* spawner = ai->NPCSpawnerComponent.get()) {
    spawner->UnregisterSpawnedNPC(*ai);
  }
}

void CharacterDamage::armBodyRemoval() {
  RemoveBody* timer = RemoveBodyComponent.get();
  if (timer == nullptr) {
    return;
  }
  if (removeBody) {
    timer->bodyStayTime = bodyStayTime;
    timer->setEnabled(true);
  } else {
    timer->setEnabled(false);
  }
}

void CharacterDamage::RagDollDie(RigidBody* hitBody, float bodyForce) {
  playDieSound();
  unregister();
  AI* ai = AIComponent.get();
  if (Component* driver = animationDriver()) {
    driver->setEnabled(false);
  }
  ragdollActive = true;
  NPCAttack* attack = ai != nullptr ? ai->NPCAttackComponent.get() : nullptr;
  if (attack == nullptr) {
    attack = object().componentInChildren<NPCAttack>(true);
  }
  if (attack != nullptr) {
    if (Renderer* flash = attack->muzzleFlash.get()) {
      flash->setEnabled(false);
    }
    attack->setEnabled(false);
  }
  if (ai != nullptr) {
    ai->stopAllSequences();
    NavAgent* agent = ai->agent.get();
    if (agent == nullptr) {
      agent = object().component<NavAgent>();
    }
    if (agent != nullptr) {
      agent->setEnabled(false);
    }
    ai->setEnabled(false);
  }
  startSequence(ApplyForce(Ref<RigidBody>(hitBody), bodyForce));
  armBodyRemoval();
}

Sequence CharacterDamage::ApplyForce(Ref<RigidBody> body, float /*force*/) {
  co_await wait(kForceDelay);
  if (!explosionCheck) {
    if (RigidBody* hit = body.get()) {
      hit->AddForce(attackDir2 * attackForce, ForceMode::Impulse);
    }
    co_return;
  }
  const Vec3 away = unitFrom(attackerPos2 - Vec3(0, kBlastDepth, 0), transform().position());
  for (const Ref<RigidBody>& ref : bodies) {
    if (RigidBody* bone = ref.get()) {
      bone->AddForce(away * engine().random().range(kRagdollBlastMin, kRagdollBlastMax),
                     ForceMode::Impulse);
    }
  }
}

void CharacterDamage::CopyTransformsRecurse(Transform& src, Transform& dst) {
  dst.setPositionAndRotation(src.position(), src.rotation());
  for (Transform* child : dst.children()) {
    for (Transform* match : src.children()) {
      if (match->object().name() == child->object().name()) {
        CopyTransformsRecurse(*match, *child);
        break;
      }
    }
  }
}

void CharacterDamage::Die() {
  hitPoints = 0;
  setpowerbar();
  playDieSound();
  unregister();
  AI* ai = AIComponent.get();
  if (ai != nullptr) {
    NavAgent* agent = ai->agent.get();
    if (agent == nullptr) {
      agent = object().component<NavAgent>();
    }
    if (agent != nullptr) {
      agent->Stop();
    }
    ai->stopAllSequences();
  }
  if (deadReplacement.empty()) {
    return;
  }
  SceneObject* original = engine().templates().get(deadReplacement);
  if (original == nullptr) {
    return;
  }
  SceneObject* corpse = engine().spawn(*original, transform().position(), transform().rotation());
  if (corpse == nullptr) {
    return;
  }
  dead = corpse;
  RemoveBodyComponent = corpse->component<RemoveBody>();
  CopyTransformsRecurse(transform(), corpse->transform());

  if (CapsuleCollider* capsule = activePlayerCapsule(engine())) {
    if (Physics* physics = engine().service<Physics>()) {
      for (Collider* part : corpse->componentsInChildren<Collider>(true)) {
        physics->ignoreCollision(*part, *capsule, true);
      }
    }
  }

  // The push: the corpse's part in the line of the shot, else its chest (a shot) or all of
  // it (a blast). Only the corpse's own parts count: the live soldier's bones in the line
  // go with it at the end of the frame.
  bool pushed = false;
  Physics* physics = engine().service<Physics>();
  if (physics != nullptr && glm::length(attackDir2) > 1e-6f) {
    const std::optional<RaycastHit> hit =
        physics->sphereCast(attackerPos2, kPushProbeRadius, glm::normalize(attackDir2),
                            kPushProbeReach, raymask, QueryTriggers::Ignore);
    RigidBody* part = hit ? hit->rigidbody : nullptr;
    if (part != nullptr && part->object().transform().isChildOf(corpse->transform()) &&
        attackDir2.x != 0) {
      part->AddForce(attackDir2 * kCorpseShotImpulse, ForceMode::Impulse);
      pushed = true;
    }
  }
  if (!pushed) {
    const Vec3 position = transform().position();
    for (RigidBody* part : corpse->componentsInChildren<RigidBody>(true)) {
      if (!explosionCheck) {
        if (part->object().name() == kChestName) {
          part->AddForce(unitFrom(attackerPos2, position) * kCorpseShotImpulse, ForceMode::Impulse);
        }
      } else {
        const Vec3 away = unitFrom(attackerPos2 - Vec3(0, kBlastDepth, 0), position);
        part->AddForce(away * engine().random().range(kCorpseBlastMin, kCorpseBlastMax),
                       ForceMode::Impulse);
      }
    }
  }

  armBodyRemoval();
  SceneObject* doomed = &object();
  if (notParent && doomed->parent() != nullptr) {
    doomed = doomed->parent();
  }
  if (applyingDamage_) {
    doomed_ = doomed;
  } else {
    engine().destroy(*doomed);
  }
}

}  // namespace rl
