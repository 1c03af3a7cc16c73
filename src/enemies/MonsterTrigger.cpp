/*
 * Holds the listed objects inactive from start until a collider that isPlayerBody accepts enters
 * the zone, then activates them and destroys its own object, so the wake-up happens once.
 */
#include "enemies/MonsterTrigger.h"

#include "enemies/TriggerZones.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rl {

void MonsterTrigger::start() {
  for (const Ref<SceneObject>& ref : npcsToTrigger) {
    if (SceneObject* sleeper = ref.get()) {
      sleeper->setActive(false);
    }
  }
}

void MonsterTrigger::onTriggerEnter(Collider& other) {
  if (!isPlayerBody(other.object())) {
    return;
  }
  for (const Ref<SceneObject>& ref : npcsToTrigger) {
    if (SceneObject* sleeper = ref.get()) {
      sleeper->setActive(true);
    }
  }
  engine().destroy(object());
}

}  // namespace rl
