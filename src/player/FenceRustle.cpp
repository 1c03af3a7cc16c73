#include "player/FenceRustle.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "player/RustleLayers.h"

namespace rl {

void FenceRustle::onTriggerEnter(Collider& other) {
  if (!rustlesOnContact(other.object()) || fenceRustles.empty()) {
    return;
  }
  const float now = static_cast<float>(engine().time().time);
  if (now - lastRustleTime <= kRustleInterval) {
    return;
  }
  const int pick = engine().random().range(0, static_cast<int>(fenceRustles.size()));
  // The rattle is heard whatever the sound setting, as the fence's own noise.
  PlayAudioAtPos::PlayClipAt(engine(), fenceRustles[static_cast<size_t>(pick)],
                             transform().position(), rustleVol, 1, 1, 1, 500);
  lastRustleTime = now;
}

}  // namespace rl
