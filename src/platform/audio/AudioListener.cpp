/*
 * Forwards volume and pause to the engine's Audio service and keeps no state of its own. Without
 * that service the getters report full volume and not paused, and the setters do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace rl {

float AudioListener::volume(Engine& engine) {
  const Audio* audio = engine.service<Audio>();
  return audio != nullptr ? audio->masterVolume() : 1.0f;
}

void AudioListener::setVolume(Engine& engine, float volume) {
  if (Audio* audio = engine.service<Audio>()) {
    audio->setMasterVolume(volume);
  }
}

bool AudioListener::pause(Engine& engine) {
  const Audio* audio = engine.service<Audio>();
  return audio != nullptr && audio->paused();
}

void AudioListener::setPause(Engine& engine, bool paused) {
  if (Audio* audio = engine.service<Audio>()) {
    audio->setPaused(paused);
  }
}

}  // namespace rl
