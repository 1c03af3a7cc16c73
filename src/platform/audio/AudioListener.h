#pragma once

#include "platform/core/Component.h"

namespace rl {

/// Where the player hears from: usually on the main camera. The listener's volume and
/// pause are the audio service's master volume and pause (Audio::setMasterVolume,
/// Audio::setPaused), shared by the whole game as on a phone's one output.
class AudioListener : public Component {
 public:
  static constexpr const char* kTypeName = "AudioListener";

  /// The master volume of the listener's engine, 0..1.
  static float volume(Engine& engine);
  static void setVolume(Engine& engine, float volume);
  static bool pause(Engine& engine);
  static void setPause(Engine& engine, bool paused);
};

}  // namespace rl
