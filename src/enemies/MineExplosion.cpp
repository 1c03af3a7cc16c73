#include "enemies/MineExplosion.h"

#include <algorithm>
#include <vector>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/HitReceivers.h"
#include "player/WeaponEffects.h"
#include "state/GameLayers.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The blast reaches this many times the trigger sphere's radius.
constexpr float kBlastReach = 1.5f;
/// The ground is looked for this far below the mine.
constexpr float kGroundSearch = 2;
/// The blast lifts what it throws as if it went off this far below its centre.
constexpr float kUpwardModifier = 3;
/// The mine's object goes no sooner than this after its explosion is drawn.
constexpr float kRemoveAfter = 0.2f;
/// Seconds between the checks for the mine's removal.
constexpr float kRemoveCheckInterval = 0.05f;
/// Seconds a done marker stays before its object goes.
constexpr float kMarkerLinger = 1;
// The beep and the blast as heard round the mine.
constexpr float kSoundVolume = 1;
constexpr float kSoundMinDistance = 4;
constexpr float kSoundMaxDistance = 300;

bool isOwn(const Collider& collider, const Transform& own) {
  return collider.transform().isChildOf(own);
}

/// Who a victim of the blast is: the soldier a hit-location collider (or a soldier's body)
/// belongs to, so that a soldier takes one blow however many of its bones the blast
/// reaches; otherwise the object itself.
const void* victimOf(const SceneObject& victim) {
  if (const CharacterDamage* character = victim.component<CharacterDamage>()) {
    return character;
  }
  const LocationDamage* location = victim.component<LocationDamage>();
  const AI* brain = location != nullptr ? location->AIComponent.get() : nullptr;
  if (const CharacterDamage* soldier =
          brain != nullptr ? brain->CharacterDamageComponent.get() : nullptr) {
    return soldier;
  }
  return &victim;
}

bool startsMine(const Collider& other) {
  const int layer = other.object().layer();
  return layer == GameLayers::kPlayerBody || layer == GameLayers::kCharacterHit ||
         other.attachedRigidbody() != nullptr;
}

}  // namespace

MineExplosion* MineExplosion::body() {
  if (!isRadiusCollider) {
    return this;
  }
  SceneObject* parent = object().parent();
  return parent != nullptr ? parent->componentInParent<MineExplosion>() : nullptr;
}

void MineExplosion::start() {
  if (const CameraControl* rig = CameraControl::main(engine())) {
    if (SceneObject* player = rig->playerObj.get()) {
      WeaponEffectsComponent = player->componentInChildren<WeaponEffects>(true);
    }
  }
  if (!WeaponEffectsComponent) {
    WeaponEffectsComponent = engine().findComponent<WeaponEffects>();
  }
  if (isRadiusCollider) {
    return;
  }
  for (Transform* child : transform().children()) {
    if (const SphereCollider* sphere = child->object().component<SphereCollider>()) {
      const Vec3 scale = child->lossyScale();
      radius = sphere->radius * std::max({scale.x, scale.y, scale.z});
      break;
    }
  }
  AlignToGround();
}

void MineExplosion::AlignToGround() {
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr) {
    return;
  }
  const Vec3 down = -transform().up();
  // The mine's own box lies on the way down; the ground is the first thing past it.
  for (const RaycastHit& each :
       physics->raycastAll(transform().position(), down, kGroundSearch,
                           static_cast<uint32_t>(initPosMask), QueryTriggers::Ignore)) {
    if (each.collider == nullptr || isOwn(*each.collider, transform())) {
      continue;
    }
    hitInit = each;
    const Quat tilt(glm::normalize(transform().up()), glm::normalize(each.normal));
    transform().setPositionAndRotation(each.point, tilt * transform().rotation());
    return;
  }
}

void MineExplosion::onTriggerEnter(Collider& other) {
  if (!isRadiusCollider || detonated || other.isTrigger || !startsMine(other)) {
    return;
  }
  MineExplosion* mine = body();
  if (mine == nullptr || mine->detonated) {
    return;
  }
  detonated = true;
  mine->triggered = true;
  mine->detonated = true;
  switchOffSphere();
  mine->startSequence(mine->Detonate());
}

void MineExplosion::ApplyDamage(float /*damage*/) {
  if (isRadiusCollider || detonated) {
    return;
  }
  detonated = true;
  for (Transform* child : transform().children()) {
    if (MineExplosion* sphere = child->object().component<MineExplosion>()) {
      sphere->detonated = true;
      sphere->switchOffSphere();
    }
  }
  startSequence(Detonate());
}

void MineExplosion::switchOffSphere() {
  for (Collider* own : object().components<Collider>()) {
    own->setEnabled(false);
  }
}

Sequence MineExplosion::Detonate() {
  if (triggered) {
    if (beepFx && PlayerPref::IsSoundOn) {
      PlayAudioAtPos::PlayClipAt(engine(), beepFx, transform().position(), kSoundVolume, 1, 1,
                                 kSoundMinDistance, kSoundMaxDistance);
    }
    co_await wait(damageDelay);
  }
  explode();
  if (!triggered) {
    co_await wait(damageDelay);
  }
  blast();
  co_await DetectDestroyed();
}

void MineExplosion::explode() {
  const Vec3 centre = transform().position();
  if (WeaponEffects* effects = WeaponEffectsComponent.get()) {
    effects->ExplosionEffect(centre);
  }
  if (PlayerPref::is_apply_chang) {
    if (MinimapMarker* icon = MMIcon.get()) {
      icon->retire(object(), kMarkerLinger);
    }
  }
  for (Renderer* renderer : object().componentsInChildren<Renderer>(true)) {
    renderer->setEnabled(false);
  }
  explodedAt_ = engine().time().time;
  if (explosionFX && PlayerPref::IsSoundOn) {
    const float timeScale = engine().time().timeScale;
    PlayAudioAtPos::PlayClipAt(engine(), explosionFX, centre, kSoundVolume, 1,
                               engine().random().range(0.75f * timeScale, timeScale),
                               kSoundMinDistance, kSoundMaxDistance);
  }
  audioPlayed = true;
}

void MineExplosion::blast() {
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr) {
    blastDealt_ = true;
    return;
  }
  const Vec3 centre = transform().position();
  const uint32_t mask = static_cast<uint32_t>(blastMask);
  std::vector<Ref<Collider>> caught;
  for (Collider* collider :
       physics->overlapSphere(centre, kBlastReach * radius, mask, QueryTriggers::Ignore)) {
    caught.emplace_back(collider);
  }

  // An object with several colliders, or a soldier with several bones, is hurt once and
  // each body pushed once by one blast.
  std::vector<const void*> damaged;
  std::vector<const RigidBody*> pushed;
  const HitReceivers& receivers = hitReceivers();
  for (const Ref<Collider>& ref : caught) {
    Collider* collider = ref.get();
    if (collider == nullptr || isOwn(*collider, transform())) {
      continue;
    }
    SceneObject& victim = collider->object();
    // The line runs from the victim to the mine; the first thing on it past the victim's
    // own colliders must be the mine.
    const Vec3 from = victim.transform().position();
    const Vec3 toMine = centre - from;
    const float length = glm::length(toMine);
    bool inSight = length < 1e-4f;
    if (!inSight) {
      for (const RaycastHit& each :
           physics->raycastAll(from, toMine, length + 0.5f, mask, QueryTriggers::Ignore)) {
        if (each.collider == nullptr || each.collider->transform().isChildOf(victim.transform())) {
          continue;
        }
        hit = each;
        inSight = isOwn(*each.collider, transform());
        break;
      }
    }
    if (!inSight) {
      continue;
    }

    const void* who = victimOf(victim);
    if (std::find(damaged.begin(), damaged.end(), who) == damaged.end()) {
      damaged.push_back(who);
      switch (victim.layer()) {
        case GameLayers::kCharacterHit:
          // Through the hit location when the collider is one (it finds its soldier), else
          // the soldier's body itself.
          if (LocationDamage* location = victim.component<LocationDamage>()) {
            location->ApplyDamage(explosionDamage, Vec3(0), centre, nullptr, false, true);
          } else if (CharacterDamage* character = victim.component<CharacterDamage>()) {
            character->ApplyDamage(explosionDamage, Vec3(0), centre, nullptr, false, true, nullptr,
                                   0);
          }
          break;
        case GameLayers::kPlayerBody:
          if (FPSPlayer* player = victim.componentInParent<FPSPlayer>()) {
            player->ApplyDamage(explosionDamage, nullptr, false);
          }
          break;
        case GameLayers::kScenery:
          // So mines and barrels set each other off.
          if (!receivers.breakable(victim, explosionDamage) &&
              !receivers.explosive(victim, explosionDamage) &&
              !receivers.mine(victim, explosionDamage)) {
            receivers.appleFall(victim, explosionDamage);
          }
          break;
        default:
          break;
      }
    }

    RigidBody* rigidBody = collider->attachedRigidbody();
    if (rigidBody != nullptr &&
        std::find(pushed.begin(), pushed.end(), rigidBody) == pushed.end()) {
      pushed.push_back(rigidBody);
      rigidBody->AddExplosionForce(blastForce * rigidBody->mass, centre, radius, kUpwardModifier,
                                   ForceMode::Impulse);
    }
  }
  for (BoxCollider* box : object().components<BoxCollider>()) {
    box->setEnabled(false);
  }
  blastDealt_ = true;
}

Sequence MineExplosion::DetectDestroyed() {
  for (;;) {
    if (audioPlayed && blastDealt_ && engine().time().time - explodedAt_ >= kRemoveAfter - 1e-4) {
      WeaponEffects::RecycleBulletMarks(object());
      engine().destroy(object());
      co_return;
    }
    co_await wait(kRemoveCheckInterval);
  }
}

}  // namespace rl
