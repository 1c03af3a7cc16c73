#include "enemies/NPCAttack.h"

namespace rl {

void NPCAttack::onEnable() {}
void NPCAttack::update() {}
void NPCAttack::lateUpdate() {}
void NPCAttack::Fire() {}
void NPCAttack::FireOneShot() {}

}  // namespace rl
