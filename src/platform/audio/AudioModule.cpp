/*
 * Registers the audio component types, adds the audio service and loads its clips, which has to
 * happen before scene data naming a clip is read.
 */
#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace rl {

void installAudio(Engine& engine, const PlatformOptions& options) {
  (void)options;
  engine.registry().add<AudioSource>();
  engine.registry().add<AudioListener>();
  Audio& audio = engine.addService<Audio>();
  audio.clips().loadFolder(engine.dataRoot() / "resources" / "Audio");
}

}  // namespace rl
