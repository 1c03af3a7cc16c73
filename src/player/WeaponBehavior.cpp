#include "player/WeaponBehavior.h"

#include "platform/physics/Physics.h"

namespace rl {

// Firing, reloading and the shot's rays; hit resolution and the shot visuals live in
// WeaponBehaviorHits.cpp.

int WeaponBehavior::upgraded(float value, int level) {
  return static_cast<int>(value + value * 0.1f * static_cast<float>(level - 1));
}

void WeaponBehavior::awake() {}
void WeaponBehavior::start() {}
void WeaponBehavior::update() {}
void WeaponBehavior::lateUpdate() {}
void WeaponBehavior::Fire() {}
Sequence WeaponBehavior::FireOneShot() {
  co_return;
}
Sequence WeaponBehavior::Reload() {
  co_return;
}
bool WeaponBehavior::CheckForReload() {
  return false;
}
void WeaponBehavior::InitializeWeapon() {}
void WeaponBehavior::CancelWeaponPull() {}
Vec3 WeaponBehavior::SprayDirection() {
  return direction;
}
void WeaponBehavior::WeaponKick() {}

}  // namespace rl
