#include "enemies/LocationDamage.h"

namespace rl {

void LocationDamage::onEnable() {}
void LocationDamage::onCollisionEnter(const Collision& /*collision*/) {}
void LocationDamage::ApplyDamage(float /*damage*/, Vec3 /*attackDir*/, Vec3 /*attackerPos*/,
                                 Transform* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/) {
}

}  // namespace rl
