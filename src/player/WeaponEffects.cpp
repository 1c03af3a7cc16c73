/*
 * Turns a hit into a burst, a sound and a pooled mark by looking the hit object's tag up in one
 * constant table of pointers to members, so the fields set on each component supply the actual
 * objects, clips and pool ids. Bursts and marks are separate calls that share this lookup. A burst
 * runs from ImpactEffects through emitImpact to EmitRotatedParticle and relies on rotateParticle
 * being set first. Turned bursts and tracers rewrite velocities through the same scratch buffer,
 * particles_, whose contents mean nothing between calls.
 */
#include "player/WeaponEffects.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/pool/VellObjectPool.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

using Sounds = std::vector<AudioClipPtr> WeaponEffects::*;
using Marks = std::vector<int> WeaponEffects::*;

/// What a surface tag shows, sounds and leaves behind.
struct Surface {
  std::string_view tag;
  // A pointer to member: the table stays constexpr and names a field, and ImpactEffects reads it
  // from its own instance with this->*.
  Ref<SceneObject> WeaponEffects::*impact;
  Sounds gunSounds;
  Sounds meleeSounds;
  /// The burst's particles fly out along the hit normal.
  bool rotate;
  /// Bullet marks of gun shots and melee blows; null: the surface takes none.
  Marks gunMarks;
  Marks meleeMarks;
};

using W = WeaponEffects;
// Tags are matched exactly. Water and Glass share one sound list between shots and blows, and
// Stone takes the dirt melee marks, having no melee mark list of its own.
constexpr Surface kSurfaces[] = {
    {"Dirt", &W::dirtImpact, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee, true,
     &W::dirtMarksID, &W::dirtMarksMeleeID},
    {"Metal", &W::metalImpact, &W::metalImpactSounds, &W::metalImpactSoundsMelee, true,
     &W::metalMarksID, &W::metalMarksMeleeID},
    {"Wood", &W::woodImpact, &W::woodImpactSounds, &W::woodImpactSoundsMelee, true, &W::woodMarksID,
     &W::woodMarksMeleeID},
    {"Water", &W::waterImpact, &W::waterImpactSounds, &W::waterImpactSounds, false, nullptr,
     nullptr},
    {"Glass", &W::glassImpact, &W::glassImpactSounds, &W::glassImpactSounds, false,
     &W::glassMarksID, &W::glassMarksID},
    {"Flesh", &W::fleshImpact, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee, false, nullptr,
     nullptr},
    {"Stone", &W::stoneImpact, &W::stoneImpactSounds, &W::stoneImpactSoundsMelee, true,
     &W::stoneMarksID, &W::dirtMarksMeleeID},
};
/// Any other tag.
constexpr Surface kOtherSurface{
    "",    &W::metalImpact, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee,
    false, &W::dirtMarksID, &W::dirtMarksMeleeID};

// Returns a reference into constant tables, so it stays valid and is never null; an unknown tag
// falls through to kOtherSurface.
const Surface& surfaceOf(std::string_view tag) {
  for (const Surface& surface : kSurfaces) {
    if (surface.tag == tag) {
      return surface;
    }
  }
  return kOtherSurface;
}

/// Layers and tags that never carry bullet marks: shells and the like, characters, and
/// things that are not surfaces.
constexpr int kNoMarkLayers[] = {9, 13};
// The first, second and fourth tags are absent from kSurfaces, so surfaceOf would give them dirt
// marks; this list is what stops that.
constexpr std::string_view kNoMarkTags[] = {"NoHitMark", "PickUp", "Flesh", "Usable", "Water"};

bool takesBulletMarks(const SceneObject& target) {
  for (int layer : kNoMarkLayers) {
    if (target.layer() == layer) {
      return false;
    }
  }
  for (std::string_view tag : kNoMarkTags) {
    if (target.compareTag(tag)) {
      return false;
    }
  }
  return true;
}

/// Calls `f` for every particle system on `object` and below it, without building a list.
template <class F>
void forEachParticleSystem(SceneObject& object, F&& f) {
  // Depth first: the object's own systems come before those of its children, at any depth.
  for (const auto& component : object.allComponents()) {
    if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
      f(*system);
    }
  }
  for (Transform* child : object.transform().children()) {
    forEachParticleSystem(child->object(), f);
  }
}

// The emission rate serves as the size of one burst, rounded to the nearest whole: 12.6 gives 13
// particles, and a rate below 0.5 gives none.
int burstCount(const ParticleSystem& system) {
  return static_cast<int>(std::lround(system.emissionRate));
}

/// The turn that brings +Y onto `normal`.
Quat upOnto(const Vec3& normal) {
  const float d = glm::dot(kUp, normal);
  // Opposite vectors have no single turn between them: 1 + d and the cross product both go to zero
  // and could not be normalized, so a half turn about the right axis is used.
  if (d < -0.9999f) {
    return glm::angleAxis(glm::pi<float>(), kRight);
  }
  // Scalar 1 + d with the cross product as vector part is the half-angle form of the turn, up to
  // length. For a normal of +X, d is 0 and the axis is -Z, which normalizes to a 90 degree turn
  // taking +Y onto +X.
  const Vec3 axis = glm::cross(kUp, normal);
  const Quat q(1 + d, axis.x, axis.y, axis.z);
  return glm::normalize(q);
}

// A zero axis maps to 1 to avoid dividing by zero; (2, 1, 4) gives (0.5, 1, 0.25).
Vec3 inverseScale(const Vec3& s) {
  auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 1.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

WeaponBehavior* WeaponEffects::currentWeapon() const {
  const CameraControl* rig = CameraControl::main(engine());
  return rig != nullptr ? rig->weaponInHand() : nullptr;
}

bool WeaponEffects::ImpactEffects(const Collider& hitcol, const Vec3& hitPoint, bool NpcAttack,
                                  bool meleeAttack, const Vec3& rayNormal) {
  const Surface& surface = surfaceOf(hitcol.object().tag());
  // Must be set before emitImpact below, because EmitRotatedParticle reads this flag and not the
  // surface.
  rotateParticle = surface.rotate;
  const std::vector<AudioClipPtr>& sounds =
      this->*(meleeAttack ? surface.meleeSounds : surface.gunSounds);
  // Just the first clip is tested for null here; the test of hitSound before playing covers a null
  // one drawn from later in the list.
  if (!sounds.empty() && sounds.front()) {
    hitSound =
        sounds[static_cast<size_t>(engine().random().range(0, static_cast<int>(sounds.size())))];
  }

  if (SceneObject* impact = (this->*surface.impact).get()) {
    impact->setActive(true);
    impact->transform().setPosition(hitPoint);
    emitImpact(*impact, rayNormal);
  }

  // Blows and enemy shots play at full volume. For the player's shots, a weapon with several
  // projectiles gets 0.2 per impact, a selectable weapon set to semi-automatic gets 1, and the
  // rest get 0.8.
  hitVolumeAmt = 1;
  if (!NpcAttack && !meleeAttack) {
    if (const WeaponBehavior* weapon = currentWeapon()) {
      if (weapon->projectileCount > 1) {
        hitVolumeAmt = 0.2f;
      } else if (weapon->fireModeSelectable && weapon->semiAutoSelected) {
        hitVolumeAmt = 1;
      } else {
        hitVolumeAmt = 0.8f;
      }
    }
  }
  if (PlayerPref::IsSoundOn && hitSound) {
    PlayAudioAtPos::PlayClipAt(engine(), hitSound, hitPoint, hitVolumeAmt, 1, 1, 3, 500);
  }
  return true;
}

void WeaponEffects::emitImpact(SceneObject& impact, const Vec3& rayNormal) {
  forEachParticleSystem(impact,
                        [&](ParticleSystem& system) { EmitRotatedParticle(system, rayNormal); });
}

void WeaponEffects::EmitRotatedParticle(ParticleSystem& partSysToRotate, const Vec3& direction) {
  // The count before emitting is the index of the first new particle: with 40 alive and 10
  // emitted, the range edited below starts at 40 and holds 10.
  const int before = partSysToRotate.particleCount();
  partSysToRotate.Emit(burstCount(partSysToRotate));
  if (!rotateParticle) {
    return;
  }
  // Only the particles just emitted are turned; the burst before them flies on.
  const std::span<Particle> fresh(
      particles_.data(),
      std::min<size_t>(particles_.size(),
                       static_cast<size_t>(std::max(partSysToRotate.particleCount() - before, 0))));
  // The span is capped at the buffer's 256 entries, so in a larger burst the particles beyond it
  // keep the velocity they were emitted with. The count returned, not the span's size, bounds the
  // loop and the write back.
  const int count = partSysToRotate.getParticles(fresh, before);
  Random& random = engine().random();
  const float startSpeed = partSysToRotate.startSpeed;
  for (int i = 0; i < count; ++i) {
    float speed = 0;
    // Half of the particles, on average, fly at 1.25 to 1.75 times the start speed and the others
    // at 0.1 to 1 times it, which spreads the burst out along a single direction.
    if (random.value() <= 0.5f) {
      speed = startSpeed * (1 + std::clamp(random.value(), 0.25f, 0.75f));
    } else {
      speed = startSpeed * std::clamp(random.value(), 0.1f, 1.0f);
    }
    fresh[static_cast<size_t>(i)].velocity = direction * speed;
  }
  partSysToRotate.setParticles(fresh.first(static_cast<size_t>(count)), before);
}

void WeaponEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
  if (hit.transform == nullptr) {
    return;
  }
  SceneObject& target = hit.transform->object();
  const Surface& surface = surfaceOf(target.tag());
  // The choice is a pointer to member, so null means the surface takes no marks, while an empty
  // list means none were set up; both end the call.
  const Marks marks = meleeAttack ? surface.meleeMarks : surface.gunMarks;
  if (marks == nullptr || (this->*marks).empty()) {
    return;
  }
  const std::vector<int>& ids = this->*marks;
  Random& random = engine().random();
  const int id = ids[static_cast<size_t>(random.range(0, static_cast<int>(ids.size())))];
  if (!takesBulletMarks(target)) {
    return;
  }
  VellObjectPool* pool = VellObjectPool::instance(engine());
  if (pool == nullptr) {
    return;
  }
  // Lifted 0.025 along the normal so that the mark does not lie in the same plane as the surface
  // and flicker against it.
  SceneObject* holder = pool->SpawnPooledObjs(id, hit.point + hit.normal * 0.025f, kIdentity);
  if (holder == nullptr) {
    return;
  }
  // The mark rides on the hit object through its holder, whose scale undoes the object's
  // (or, for an unscaled part of a scaled model, its parent's), so the mark keeps its size.
  Transform& holderTransform = holder->transform();
  holderTransform.setParent(&target.transform(), true);
  // A target scaled (2, 1, 4) gives its holder (0.5, 1, 0.25), so the product is 1 on each axis.
  // The parent's scale is consulted only when the target's own is exactly 1; ancestors further up
  // are not.
  Vec3 hostScale = target.transform().localScale();
  if (hostScale == Vec3(1) && target.transform().parent() != nullptr) {
    hostScale = target.transform().parent()->localScale();
  }
  holderTransform.setLocalScale(inverseScale(hostScale));

  Transform* decal = holderTransform.childCount() > 0 ? holderTransform.child(0) : &holderTransform;
  Vec3 size(1);
  float turn = 0;
  if (meleeAttack) {
    turn = static_cast<float>(random.range(-70, 70));
  } else {
    // Width and length vary by up to a quarter each; y is left alone because it is the axis that
    // upOnto lays along the normal.
    size.x += random.range(-0.25f, 0.25f);
    size.z += random.range(-0.25f, 0.25f);
    turn = static_cast<float>(random.range(-50, 50));
  }
  // The right factor applies first: the mark is laid flat on the surface, then spun about the
  // normal.
  decal->setRotation(glm::angleAxis(glm::radians(turn), hit.normal) * upOnto(hit.normal));
  // When the holder is itself the mark, its scale already holds the inverse set above, so the size
  // multiplies it: 0.5 with a size of 1.2 gives 0.6. A separate child takes the size outright.
  if (decal == &holderTransform) {
    decal->setLocalScale(decal->localScale() * size);
  } else {
    decal->setLocalScale(size);
  }
}

// Searches the copies of each pool entry, so the cost grows with the whole pool and not with the
// marks on the target. The target itself is skipped even if it is pooled.
void WeaponEffects::RecycleBulletMarks(SceneObject& target) {
  VellObjectPool* pool = VellObjectPool::instance(target.engine());
  if (pool == nullptr) {
    return;
  }
  for (int entry = 0; entry < pool->entryCount(); ++entry) {
    for (SceneObject* copy : pool->copies(entry)) {
      if (copy != nullptr && copy != &target && copy->transform().isChildOf(target.transform())) {
        pool->RecyclePooledObj(entry, *copy);
      }
    }
  }
}

void WeaponEffects::BulletTracers(const Vec3& direction, const Vec3& position, float tracerDist,
                                  float tracerDistSwim, bool isPlayer) {
  // The negated comparison also rejects a NaN length, which would otherwise spread into the
  // tracer's position and velocity.
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) {
    return;
  }
  // The shot's direction may come as a sum of aim and spray; the tracer takes its heading.
  const Vec3 heading = direction / length;
  CameraControl* rig = CameraControl::main(engine());
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  const FPSRigidBodyWalker* walker =
      player != nullptr ? player->component<FPSRigidBodyWalker>() : nullptr;

  // The player's own walker decides this, whoever fired. Bubbles start behind the given position
  // by tracerDistSwim, whereas a tracer starts ahead of it by tracerDist.
  if (walker != nullptr && walker->holdingBreath) {
    if (ParticleSystem* bubbles = bubbleParticles.get()) {
      bubbles->transform().setPositionAndRotation(position - heading * tracerDistSwim,
                                                  lookRotation(heading));
      bubbles->Emit(burstCount(*bubbles));
    }
    return;
  }
  // Without a camera rig the view counts as first person. A player's shot seen in third person
  // uses the same tracer system as other shooters.
  const bool firstPerson = rig == nullptr || !rig->thirdPersonActive;
  ParticleSystem* tracer =
      isPlayer && firstPerson ? playerTracerParticles.get() : npcTracerParticles.get();
  if (tracer == nullptr) {
    return;
  }
  tracer->transform().setPosition(position + heading * tracerDist);
  tracer->Emit(burstCount(*tracer));
  // The newest particle sits last, and it alone is given the heading; one slot of the shared
  // buffer is enough for that.
  const int newest = tracer->particleCount() - 1;
  if (newest >= 0) {
    Particle& p = particles_[0];
    tracer->getParticles(std::span<Particle>(&p, 1), newest);
    p.velocity = heading * tracer->startSpeed;
    tracer->setParticles(std::span<const Particle>(&p, 1), newest);
  }
}

void WeaponEffects::ExplosionEffect(const Vec3& position) {
  // Cleared before the null test below, so the flag drops even when no explosion object is set.
  PlayerPref::isGarnadeThrough = false;
  Log::info("Explosion at ({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
  SceneObject* blast = explosion.get();
  if (blast == nullptr) {
    return;
  }
  blast->setActive(true);
  blast->transform().setPosition(position);
  forEachParticleSystem(*blast, [](ParticleSystem& system) { system.Emit(burstCount(system)); });
}

}  // namespace rl
