#include "app/ArsenalUnlock.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"

namespace rl {

void ArsenalUnlock::onSceneLoaded(Engine& /*engine*/, Scene& /*scene*/) {
  pending_ = true;
}

void ArsenalUnlock::onAfterUpdate(Engine& engine) {
  if (!pending_) {
    return;
  }
  pending_ = false;
  const Camera* camera = Camera::main(engine);
  const CameraControl* rig = camera ? camera->object().component<CameraControl>() : nullptr;
  SceneObject* holder = rig ? rig->weaponObj.get() : nullptr;
  if (PlayerWeapons* weapons = holder ? holder->component<PlayerWeapons>() : nullptr) {
    weapons->GiveAllWeaponsAndAmmo();
  }
}

}  // namespace rl
