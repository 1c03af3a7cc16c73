/*
 * Measures game time from the last enabling and, once bodyStayTime has passed, destroys the body.
 */
#include "enemies/RemoveBody.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace rl {

void RemoveBody::onEnable() {
  startTime = static_cast<float>(engine().time().time);
}

void RemoveBody::fixedUpdate() {
  if (static_cast<float>(engine().time().time) <= startTime + bodyStayTime) {
    return;
  }
  // Detaching must come before the destroy, or the gun would go with its parent.
  if (SceneObject* gun = GunPickup.get()) {
    gun->transform().setParent(nullptr);
  }
  if (!object().isDestroying()) {
    engine().destroy(object());
  }
}

}  // namespace rl
