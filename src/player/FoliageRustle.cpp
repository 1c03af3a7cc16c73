/*
 * Gives foliage its own positional audio source at start and plays a random rustle through it when
 * an accepted collider enters the trigger. The clips and volume come from the player's footstep
 * component, reached through the main camera's rig, so without that component the foliage stays
 * silent.
 */
#include "player/FoliageRustle.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "player/CameraControl.h"
#include "player/Footsteps.h"
#include "player/RustleLayers.h"

namespace rl {

void FoliageRustle::start() {
  CameraControl* rig = CameraControl::main(engine());
  SceneObject* player = rig ? rig->playerObj.get() : nullptr;
  FootstepsComponent = player ? player->component<Footsteps>() : nullptr;

  AudioSource& source = object().addComponent<AudioSource>();
  source.playOnAwake = false;
  // Read once here, so later changes to foliageRustleVol don't reach this source, whereas the clip
  // list is read afresh on each contact.
  source.volume = FootstepsComponent ? FootstepsComponent->foliageRustleVol : 1;
  source.pitch = 1;
  source.spatialBlend = 1;
  source.dopplerLevel = 0;
  source.maxDistance = kHearingDistance;
  source.rolloffMode = AudioRolloffMode::Linear;
  rustleFx = &source;
}

void FoliageRustle::onTriggerEnter(Collider& other) {
  if (!rustlesOnContact(other.object())) {
    return;
  }
  const Footsteps* steps = FootstepsComponent.get();
  AudioSource* source = rustleFx.get();
  if (steps == nullptr || source == nullptr || steps->foliageRustles.empty()) {
    return;
  }
  // The rustle is heard whatever the sound setting, as the foliage's own noise.
  const int pick = engine().random().range(0, static_cast<int>(steps->foliageRustles.size()));
  // The scale stays 1 because the source's own volume already carries foliageRustleVol.
  source->PlayOneShot(steps->foliageRustles[static_cast<size_t>(pick)], 1);
}

}  // namespace rl
