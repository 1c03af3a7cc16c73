/*
 * Keeps the listed objects inactive from level start until ActivateObject, bound by name in
 * methods, turns them on, skipping references that resolve to null.
 */
#include "enemies/MonsterItemTrap.h"

#include "platform/core/SceneObject.h"

namespace rl {

void MonsterItemTrap::start() {
  for (const Ref<SceneObject>& ref : npcsToTrigger) {
    if (SceneObject* sleeper = ref.get()) {
      sleeper->setActive(false);
    }
  }
}

void MonsterItemTrap::ActivateObject() {
  for (const Ref<SceneObject>& ref : npcsToTrigger) {
    if (SceneObject* sleeper = ref.get()) {
      sleeper->setActive(true);
    }
  }
}

}  // namespace rl
