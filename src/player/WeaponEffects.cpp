#include "player/WeaponEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "state/PlayerPref.h"

namespace rl {

bool WeaponEffects::ImpactEffects(const Collider& /*hitcol*/, const Vec3& /*hitPoint*/,
                                  bool /*NpcAttack*/, bool /*meleeAttack*/,
                                  const Vec3& /*rayNormal*/) {
  return true;
}

void WeaponEffects::BulletMarks(const RaycastHit& /*hit*/, bool /*meleeAttack*/) {}

void WeaponEffects::BulletTracers(const Vec3& /*direction*/, const Vec3& /*position*/,
                                  float /*tracerDist*/, float /*tracerDistSwim*/,
                                  bool /*isPlayer*/) {}

void WeaponEffects::ExplosionEffect(const Vec3& position) {
  PlayerPref::isGarnadeThrough = false;
  Log::info("Explosion at ({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
  SceneObject* blast = explosion.get();
  if (blast == nullptr) {
    return;
  }
  blast->setActive(true);
  blast->transform().setPosition(position);
  for (ParticleSystem* system : blast->componentsInChildren<ParticleSystem>()) {
    system->Emit(static_cast<int>(system->emissionRate + 0.5f));
  }
}

void WeaponEffects::EmitRotatedParticle(ParticleSystem& partSysToRotate,
                                        const Vec3& /*direction*/) {
  partSysToRotate.Emit(static_cast<int>(partSysToRotate.emissionRate + 0.5f));
}

}  // namespace rl
