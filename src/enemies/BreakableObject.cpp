/*
 * Breaking happens in two stages. ApplyDamage counts hits down and, on the fatal one, hides the
 * prop but keeps its object alive so that burst and sound can play; DetectBroken then polls until
 * the object can be destroyed.
 */
#include "enemies/BreakableObject.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/WeaponEffects.h"

namespace rl {

void BreakableObject::awake() {
  myTransform = &transform();
  if (!breakParticles) {
    breakParticles = object().component<ParticleSystem>();
  }
}

void BreakableObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  // Exactly zero breaks the prop: two hits of 75 use up 150. Later hits still subtract, but the
  // flag stops a second burst and a second sequence.
  if (hitPoints > 0 || broken) {
    return;
  }
  broken = true;
  if (ParticleSystem* burst = breakParticles.get()) {
    // The rate serves as a one-time count: 20.4 emits 20 particles.
    burst->Emit(static_cast<int>(std::lround(burst->emissionRate)));
  }
  if (AudioSource* sound = object().component<AudioSource>()) {
    const float timeScale = engine().time().timeScale;
    sound->pitch = engine().random().range(0.95f * timeScale, timeScale);
    sound->Play();
  }
  // The mesh may be built of parts (planks, bands): all of it goes.
  for (Renderer* mesh : object().componentsInChildren<Renderer>(true)) {
    mesh->setEnabled(false);
  }
  if (BoxCollider* box = object().component<BoxCollider>()) {
    box->setEnabled(false);
  }
  startSequence(DetectBroken());
}

Sequence BreakableObject::DetectBroken() {
  while (true) {
    co_await wait(0.1f);
    // Runs ahead of the destroy check, so the last pass also frees its marks.
    WeaponEffects::RecycleBulletMarks(object());
    ParticleSystem* burst = breakParticles.get();
    if (burst != nullptr && burst->particleCount() == 0) {
      engine().destroy(object());
      co_return;
    }
  }
}

}  // namespace rl
