/*
 * Gravity doubles as the record of the drop: contacts and hits both end in ApplyDamage, which
 * returns once gravity is on, so the sound plays a single time.
 */
#include "enemies/AppleFall.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace rl {

void AppleFall::awake() {
  myTransform = &transform();
}

void AppleFall::onCollisionEnter(const Collision& /*collision*/) {
  ApplyDamage(0);
}

void AppleFall::ApplyDamage(float /*damage*/) {
  RigidBody* body = object().component<RigidBody>();
  if (body == nullptr || body->useGravity) {
    return;
  }
  if (AudioSource* sound = object().component<AudioSource>()) {
    const float timeScale = engine().time().timeScale;
    // At a time scale of 0.5 the pitch lies between 0.375 and 0.5.
    sound->pitch = engine().random().range(0.75f * timeScale, timeScale);
    sound->Play();
  }
  body->useGravity = true;
}

}  // namespace rl
