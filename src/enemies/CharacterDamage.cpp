#include "enemies/CharacterDamage.h"

namespace rl {

void CharacterDamage::onEnable() {}
void CharacterDamage::update() {}
void CharacterDamage::ApplyDamage(float /*damage*/, Vec3 /*attackDir*/, Vec3 /*attackerPos*/,
                                  Transform* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/,
                                  RigidBody* /*hitBody*/, float /*bodyForce*/) {}
void CharacterDamage::Die() {}
void CharacterDamage::RagDollDie(RigidBody* /*hitBody*/, float /*bodyForce*/) {}
Sequence CharacterDamage::ApplyForce(Ref<RigidBody> /*body*/, float /*force*/) {
  co_return;
}
void CharacterDamage::CopyTransformsRecurse(Transform& /*src*/, Transform& /*dst*/) {}
void CharacterDamage::setpowerbar() {}

}  // namespace rl
