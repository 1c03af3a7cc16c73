#include "platform/physics/Physics.h"
#include "player/WeaponBehavior.h"

namespace rl {

// What a shot ray's hit does, and the visuals of a gun shot (muzzle flash, smoke, shells,
// the weapon's roll).

void WeaponBehavior::HitObject(const RaycastHit& /*hit*/, const Vec3& /*directionArg*/,
                               bool /*isSecondCast*/) {}
void WeaponBehavior::showMuzzleFlash() {}
Sequence WeaponBehavior::barrelSmoke() {
  co_return;
}
Sequence WeaponBehavior::ejectShell() {
  co_return;
}
void WeaponBehavior::updateWeaponRoll(float /*deltaTime*/) {}

}  // namespace rl
