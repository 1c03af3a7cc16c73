#include "enemies/GrenadeObject.h"

#include "enemies/ExplosiveObject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace rl {

void GrenadeObject::awake() {
  ExplosiveObjectComponent = object().component<ExplosiveObject>();
}

void GrenadeObject::onEnable() {
  startTime = static_cast<float>(engine().time().time);
}

void GrenadeObject::update() {
  ExplosiveObject* explosive = ExplosiveObjectComponent.get();
  if (explosive == nullptr || engine().time().time < startTime + fuseTimeAmt) {
    return;
  }
  // More than it can take: it detonates, and only the first such hit counts.
  explosive->ApplyDamage(explosive->hitPoints + 1);
}

}  // namespace rl
