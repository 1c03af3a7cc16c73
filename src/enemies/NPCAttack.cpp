/*
 * Fires bursts of ray-cast shots for an AI-driven soldier. An outside call to Fire shoots the
 * first round and clears doneShooting; update then calls Fire each frame until the shot count is
 * reached or the target stops being valid. Each shot runs through FireOneShot, which picks an aim
 * point, casts the ray, skips the soldier's own colliders and passes the first remaining hit to
 * hitTarget. The timestamp shootStartTime paces both the shots and the muzzle flash that
 * lateUpdate shows.
 */
#include "enemies/NPCAttack.h"

#include <cmath>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HitReceivers.h"
#include "player/LeanColliderDamage.h"
#include "player/WeaponEffects.h"
#include "state/GameLayers.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// Physics layers that decide what a soldier's hit does.
constexpr int kSceneryLayer = GameLayers::kScenery;
constexpr int kPlayerLayer = GameLayers::kPlayerBody;
constexpr int kHitLocationLayer = GameLayers::kCharacterHit;
constexpr int kPlayerLeanLayer = GameLayers::kPlayerLean;

/// Within this distance the target is hit exactly where it was last seen.
constexpr float kPointBlank = 2.5f;
/// The tracer starts this far along the shot from the flash (behind it: the round is
/// seen leaving the barrel).
constexpr float kTracerOffset = -3;
/// The flash shows for this part of the interval between shots.
constexpr float kFlashPart = 0.33f;
/// What the shot sounds at, whatever the soldier's source is set to.
constexpr float kShotVolume = 0.8f;

}  // namespace

void NPCAttack::onEnable() {
  myTransform = &transform();
  AIComponent = object().component<AI>();
  aSource = object().component<AudioSource>();
  findPlayer();
  // Backdating by two intervals makes the gun ready at game time 0: with fireRate 0.097 the start
  // is -0.194, so 0.194 seconds already seem to have passed, beyond both the shot interval and the
  // flash window.
  shootStartTime = fireRate * -2;
}

void NPCAttack::findPlayer() {
  const CameraControl* rig = CameraControl::main(engine());
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  if (player == nullptr) {
    return;
  }
  playerObj = player;
  WeaponEffectsComponent = player->component<WeaponEffects>();
  FPSWalker = player->component<FPSRigidBodyWalker>();
}

float NPCAttack::now() const {
  return static_cast<float>(engine().time().time);
}

bool NPCAttack::targetValid() const {
  const AI* brain = AIComponent.get();
  const SceneObject* target = brain != nullptr ? brain->target.get() : nullptr;
  if (target == nullptr) {
    return false;
  }
  if (target == playerObj.get()) {
    return true;
  }
  if (const FPSRigidBodyWalker* walker = FPSWalker.get();
      walker != nullptr && target == walker->leanObj()) {
    return true;
  }
  const AI* other = target->component<AI>();
  return other != nullptr && other->enabled();
}

// Leaves the gun idle: update keeps returning early while doneShooting is set, and only a shot
// fired through Fire clears it.
void NPCAttack::endBurst() {
  doneShooting = true;
  shotsFired = 0;
  randBurstState = false;
}

void NPCAttack::update() {
  // Clearing the flag before Fire is called lets the next round go in this same frame; otherwise
  // Fire would spend the frame clearing it and shoot one frame later.
  if (shooting && now() - shootStartTime > fireRate) {
    shooting = false;
  }
  if (doneShooting || shotsFired >= burstShots + randShotsAmt) {
    endBurst();
    return;
  }
  if (!targetValid()) {
    endBurst();
    return;
  }
  Fire();
  // The extra is drawn once per burst, after the opening shot. The upper bound is exclusive, so
  // randomShots 1 gives 0 extra and a burst of exactly burstShots, while 3 gives 0 to 2.
  if (!randBurstState) {
    randShotsAmt = engine().random().range(0, randomShots);
    randBurstState = true;
  }
}

void NPCAttack::lateUpdate() {
  Renderer* flash = muzzleFlash.get();
  if (flash == nullptr) {
    return;
  }
  // With fireRate 0.097 the flash lasts about 0.032 seconds. mFlashState is consumed when the
  // flash is shown, and hiding waits until it has been consumed.
  if (now() - shootStartTime < fireRate * kFlashPart) {
    if (mFlashState) {
      flash->setEnabled(true);
      mFlashState = false;
    }
  } else if (!mFlashState) {
    flash->setEnabled(false);
  }
}

void NPCAttack::Fire() {
  if (reloading) {
    shooting = false;
    return;
  }
  if (!shooting) {
    FireOneShot();
    shootStartTime = now();
    shooting = true;
    doneShooting = false;
  } else if (now() - shootStartTime > fireRate) {
    shooting = false;
  }
}

// The scatter is a box, not a cone: inaccuracy 0.5 moves the point at most about 0.87 units,
// whatever the range, so distant shots stray by a smaller angle.
Vec3 NPCAttack::aimPoint(Random& random) const {
  const AI* brain = AIComponent.get();
  const Vec3 seen = brain != nullptr ? brain->lastVisibleTargetPosition : Vec3(0);
  if (glm::length(seen - transform().position()) <= kPointBlank) {
    return seen;
  }
  const float x = random.range(-inaccuracy, inaccuracy);
  const float y = random.range(-inaccuracy, inaccuracy);
  const float z = random.range(-inaccuracy, inaccuracy);
  const Vec3 scattered = seen + Vec3(x, y, z);
  // A character target gets no added height; NPCRegistry::FindClosestTarget already records its
  // last seen point at eye level.
  if (brain != nullptr && brain->TargetAIComponent) {
    return scattered;
  }
  // A standing player is aimed at the eyes; a low one at where it was seen.
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  const bool low = walker != nullptr && (walker->crouched || walker->prone);
  const SceneObject* player = playerObj.get();
  if (low || player == nullptr || brain == nullptr) {
    return scattered;
  }
  return scattered + player->transform().up() * brain->targetEyeHeight;
}

const RaycastHit* NPCAttack::firstHitPastSelf() const {
  // The soldier is everything under its brain's object (the gun may sit lower down).
  const AI* brain = AIComponent.get();
  const Transform& self = brain != nullptr ? brain->transform() : transform();
  // The scan stops at the first foreign collider, so the result is the nearest only as long as
  // hits is ordered by distance.
  for (const RaycastHit& hit : hits) {
    if (hit.collider != nullptr && !hit.collider->transform().isChildOf(self)) {
      return &hit;
    }
  }
  return nullptr;
}

void NPCAttack::FireOneShot() {
  // The camera rig may not have had a player when this component was enabled, so the lookup is
  // repeated until one is found.
  if (!playerObj) {
    findPlayer();
  }
  Random& random = engine().random();
  const AI* brain = AIComponent.get();
  targetPos = aimPoint(random);

  const float eyeHeight = brain != nullptr ? brain->eyeHeight : 0;
  rayOrigin = transform().position() + Vec3(0, eyeHeight, 0);
  const Vec3 toAim = targetPos - rayOrigin;
  const float reach = glm::length(toAim);
  // An aim point on top of the eyes has no direction to normalise; facing forward avoids a
  // division by zero and still gives the tracer a direction, while the ray below is skipped.
  targetDir = reach > 1e-6f ? toAim / reach : transform().forward();

  WeaponEffects* effects = WeaponEffectsComponent.get();
  if (SceneObject* muzzle = muzzleFlashTransform.get(); muzzle != nullptr && effects != nullptr) {
    effects->BulletTracers(targetDir, muzzle->transform().position(), kTracerOffset, 0, false);
  }

  hits.clear();
  if (Physics* physics = engine().service<Physics>(); physics != nullptr && reach > 1e-6f) {
    // The ray ends at the aim point, so nothing beyond it is hit. Which layers can stop a shot
    // follows the AI's own searchMask.
    const uint32_t mask = brain != nullptr ? brain->searchMask : kAllLayers;
    physics->raycastAll(hits, rayOrigin, targetDir, reach, mask);
  }
  const RaycastHit* hit = firstHitPastSelf();
  hitObject = hit != nullptr;
  if (hit != nullptr) {
    hitTarget(*hit, random);
  }

  if (AudioSource* source = aSource.get()) {
    source->clip = firesnd;
    source->pitch = random.range(fireFxRandPitch, 1.0f);
    if (firesnd && source->volume > 0 && PlayerPref::IsSoundOn) {
      // Dividing by the source's volume cancels it out: at volume 0.5 the scale is 1.6, and 0.5
      // times 1.6 is 0.8 again. The volume test above also prevents division by zero.
      source->PlayOneShot(firesnd, kShotVolume / source->volume);
    }
  }

  ++shotsFired;
  mFlashState = true;
  // A shot can be requested while the component is disabled; the rest of the burst and the hiding
  // of the flash need update and lateUpdate to run.
  if (!enabled()) {
    setEnabled(true);
  }
}

void NPCAttack::hitTarget(const RaycastHit& hit, Random& random) {
  SceneObject& target = hit.collider->object();
  if (RigidBody* body = hit.rigidbody) {
    const float step = engine().time().fixedDeltaTime;
    // Dividing by the step keeps the push independent of the physics rate: force 20 gives 10 at a
    // 0.02 step and 20 at 0.01, and either one times its step is 0.2.
    body->AddForceAtPosition(targetDir * (force / (step * 100)), hit.point);
  }
  const int layer = target.layer();
  const bool player = layer == kPlayerLayer || layer == kPlayerLeanLayer;
  if (WeaponEffects* effects = WeaponEffectsComponent.get(); effects != nullptr && !player) {
    effects->ImpactEffects(*hit.collider, hit.point, true, isMeleeAttack, hit.normal);
  }

  damageAmt = random.range(damage, damage * 2);
  const HitReceivers& receivers = hitReceivers();
  if (layer == kSceneryLayer) {
    receivers.appleFall(target, damageAmt);
    // The calls short-circuit: a prop that accepts the damage as breakable is not offered as an
    // explosive, and mine is tried only when both decline.
    if (!receivers.breakable(target, damageAmt) && !receivers.explosive(target, damageAmt)) {
      receivers.mine(target, damageAmt);
    }
  } else if (player) {
    if (FPSPlayer* vitals = target.component<FPSPlayer>()) {
      vitals->ApplyDamage(damageAmt, &transform(), isMeleeAttack);
    }
    if (LeanColliderDamage* lean = target.component<LeanColliderDamage>()) {
      lean->ApplyDamage(damageAmt);
    }
  } else if (layer == kHitLocationLayer) {
    // Another soldier's hit: no location factor and no player's kill to count.
    const Vec3 from = transform().position();
    if (CharacterDamage* body = target.component<CharacterDamage>()) {
      body->ApplyDamage(damageAmt, Vec3(0), from, &transform(), false, false, nullptr, 0);
    }
    if (LocationDamage* location = target.component<LocationDamage>()) {
      location->ApplyDamage(damageAmt, Vec3(0), from, &transform(), false, false);
    }
  }
}

}  // namespace rl
