#include "enemies/ExplosiveObject.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/HitReceivers.h"
#include "player/RustleLayers.h"
#include "player/WeaponEffects.h"
#include "state/GameLayers.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// Scenery, props, breakables and other explosives.
constexpr int kSceneryLayer = GameLayers::kScenery;
/// Seconds between the checks for the end of the blast sound.
constexpr float kDestroyCheckInterval = 0.2f;
/// The blast lifts what it throws as if it went off this far below its centre.
constexpr float kUpwardModifier = 3;
/// ExplosionBarral's hit.
constexpr float kBarrelHit = 200;

// ---- damage takers of the level that a blast reaches ----
// The props, explosives and mines take a blast through the same receivers as a shot
// (hitReceivers()); the characters take it marked as an explosion, from no one in
// particular (not the player), so it never turns them and never counts as a head shot.

/// A soldier's body: no direction, from the blast's centre, no bone hit.
bool damageCharacter(SceneObject& victim, float damage, const Vec3& blastPosition,
                     Transform& explosive) {
  CharacterDamage* character = victim.component<CharacterDamage>();
  if (character == nullptr) {
    return false;
  }
  character->ApplyDamage(damage, Vec3(0), blastPosition, &explosive, false, true, nullptr, 0);
  return true;
}

/// One hit location of a soldier.
bool damageHitLocation(SceneObject& victim, float damage, const Vec3& blastPosition,
                       Transform& explosive) {
  LocationDamage* location = victim.component<LocationDamage>();
  if (location == nullptr) {
    return false;
  }
  location->ApplyDamage(damage, Vec3(0), blastPosition, &explosive, false, true);
  return true;
}

/// The soldier a hit-location collider (or a soldier's body) belongs to, or null.
const CharacterDamage* soldierOf(const SceneObject& victim) {
  if (const CharacterDamage* character = victim.component<CharacterDamage>()) {
    return character;
  }
  const LocationDamage* location = victim.component<LocationDamage>();
  const AI* brain = location != nullptr ? location->AIComponent.get() : nullptr;
  return brain != nullptr ? brain->CharacterDamageComponent.get() : nullptr;
}

// ---- end of the damage takers ----

bool isOwn(const Collider& collider, const Transform& own) {
  return collider.transform().isChildOf(own);
}

/// The first collider a ray from the blast meets on its way to `toVictim`, past the
/// explosive's own colliders; none when the ray meets nothing within `reach`.
Collider* firstInLine(Physics& physics, const Vec3& centre, const Vec3& toVictim, float reach,
                      const Transform& own) {
  const std::optional<RaycastHit> hit =
      physics.raycast(centre, toVictim, reach, kAllLayers, QueryTriggers::Ignore);
  if (!hit) {
    return nullptr;
  }
  if (hit->collider == nullptr || !isOwn(*hit->collider, own)) {
    return hit->collider;
  }
  std::vector<RaycastHit> hits =
      physics.raycastAll(centre, toVictim, reach, kAllLayers, QueryTriggers::Ignore);
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& each : hits) {
    if (each.collider != nullptr && !isOwn(*each.collider, own)) {
      return each.collider;
    }
  }
  return nullptr;
}

}  // namespace

void ExplosiveObject::start() {
  initialHitPoints = hitPoints;
  myTransform = &transform();
  aSource = object().component<AudioSource>();
  if (const CameraControl* rig = CameraControl::main(engine())) {
    if (SceneObject* player = rig->playerObj.get()) {
      WeaponEffectsComponent = player->componentInChildren<WeaponEffects>(true);
    }
  }
  if (!WeaponEffectsComponent) {
    WeaponEffectsComponent = engine().findComponent<WeaponEffects>();
  }
}

void ExplosiveObject::onEnable() {
  // A pooled copy taken again while its last blast was still under way (the ring hands out
  // its oldest copy) comes back whole; switching it off stopped that blast.
  if (objectPoolIndex != 0 && detonated) {
    ResetExplosiveObject();
  }
}

void ExplosiveObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  if (!detonated && hitPoints <= 0) {
    detonated = true;
    startSequence(Detonate());
  }
}

void ExplosiveObject::ExplosionBarral() {
  ApplyDamage(kBarrelHit);
}

Sequence ExplosiveObject::Detonate() {
  co_await wait(damageDelay);

  const Vec3 centre = transform().position();
  if (WeaponEffects* effects = WeaponEffectsComponent.get()) {
    effects->ExplosionEffect(centre);
  }
  showMesh(false);
  if (AudioSource* sound = aSource.get()) {
    const float timeScale = engine().time().timeScale;
    sound->pitch = engine().random().range(0.75f * timeScale, timeScale);
    if (PlayerPref::IsSoundOn) {
      sound->Play();
    }
  }
  audioPlayed = true;

  blast();
  co_await DetectDestroyed();
}

void ExplosiveObject::blast() {
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr) {
    return;
  }
  const Vec3 centre = transform().position();
  caught_.clear();
  for (Collider* collider : physics->overlapSphere(centre, radius, static_cast<uint32_t>(blastMask),
                                                   QueryTriggers::Ignore)) {
    caught_.emplace_back(collider);
  }

  // Who the blast reaches, each once: a soldier through the nearest of its hit locations
  // in sight, anything else through its nearest collider in sight; and each body it pushes.
  victims_.clear();
  pushed_.clear();
  for (const Ref<Collider>& ref : caught_) {
    Collider* collider = ref.get();
    if (collider == nullptr || isOwn(*collider, transform())) {
      continue;
    }
    SceneObject& victim = collider->object();
    const Vec3 toVictim = victim.transform().position() - centre;
    const float distance = glm::length(toVictim);
    const float amount = explosionDamage * std::clamp(1 - distance / radius, 0.0f, 1.0f);
    if (amount < 1) {
      continue;
    }
    // A victim at the very centre of the blast is in its line of sight.
    if (distance >= 1e-4f &&
        firstInLine(*physics, centre, toVictim, 2 * radius, transform()) != collider) {
      continue;
    }
    const void* who = &victim;
    if (victim.layer() == kCharacterHitLayer) {
      if (const CharacterDamage* soldier = soldierOf(victim)) {
        who = soldier;
      }
    }
    const auto same = std::find_if(victims_.begin(), victims_.end(),
                                   [who](const Victim& each) { return each.who == who; });
    if (same == victims_.end()) {
      victims_.push_back(Victim{ref, who, amount});
    } else if (amount > same->amount) {
      *same = Victim{ref, who, amount};
    }
    RigidBody* body = collider->attachedRigidbody();
    if (body != nullptr &&
        std::none_of(pushed_.begin(), pushed_.end(),
                     [body](const Ref<RigidBody>& each) { return each.get() == body; })) {
      pushed_.emplace_back(body);
    }
  }

  for (const Victim& each : victims_) {
    Collider* collider = each.collider.get();
    if (collider == nullptr) {
      continue;
    }
    hitCollider = collider;
    explosionDamageAmt = each.amount;
    SceneObject& victim = collider->object();
    const HitReceivers& receivers = hitReceivers();
    switch (victim.layer()) {
      case kSceneryLayer:
        // The first of a breakable, a hanging prop, an explosive and a mine, so barrels
        // and mines set each other off.
        if (!receivers.breakable(victim, explosionDamageAmt) &&
            !receivers.appleFall(victim, explosionDamageAmt) &&
            !receivers.explosive(victim, explosionDamageAmt)) {
          receivers.mine(victim, explosionDamageAmt);
        }
        break;
      case kPlayerBodyLayer:
        if (FPSPlayer* player = victim.componentInParent<FPSPlayer>()) {
          // Body armour does not stop a blast, and the blast ends it.
          PlayerPref::IsPickArmor = false;
          player->ApplyDamage(explosionDamageAmt, nullptr, false);
        }
        break;
      case kCharacterHitLayer:
        // Through the hit location when the collider is one (it finds its soldier), else
        // the soldier's body itself.
        if (!damageHitLocation(victim, explosionDamageAmt, centre, transform())) {
          damageCharacter(victim, explosionDamageAmt, centre, transform());
        }
        break;
      default:
        break;
    }
  }
  hitCollider = nullptr;

  for (const Ref<RigidBody>& ref : pushed_) {
    if (RigidBody* body = ref.get()) {
      hitRigidbody = body;
      body->AddExplosionForce(blastForce * body->mass, centre, radius, kUpwardModifier,
                              ForceMode::Impulse);
    }
  }
  hitRigidbody = nullptr;
  caught_.clear();
  victims_.clear();
  pushed_.clear();

  // A barrel of the level leaves nothing solid behind.
  if (objectPoolIndex == 0) {
    for (Collider* own : object().components<Collider>()) {
      own->setEnabled(false);
    }
  }
}

Sequence ExplosiveObject::DetectDestroyed() {
  for (;;) {
    co_await wait(kDestroyCheckInterval);
    const AudioSource* sound = aSource.get();
    if (!audioPlayed || (sound != nullptr && sound->isPlaying())) {
      continue;
    }
    if (objectPoolIndex == 0) {
      WeaponEffects::RecycleBulletMarks(object());
      engine().destroy(object());
      co_return;
    }
    ResetExplosiveObject();
    if (VellObjectPool* pool = VellObjectPool::instance(engine())) {
      pool->RecyclePooledObj(objectPoolIndex, object());
    } else {
      object().setActive(false);
    }
    co_return;
  }
}

void ExplosiveObject::ResetExplosiveObject() {
  detonated = false;
  audioPlayed = false;
  hitPoints = initialHitPoints;
  showMesh(true);
}

void ExplosiveObject::showMesh(bool shown) {
  for (Renderer* renderer : object().componentsInChildren<Renderer>(true)) {
    renderer->setEnabled(shown);
  }
}

}  // namespace rl
