#pragma once

#include <filesystem>

#include "frontend/FrontendLayer.h"
#include "frontend/audio/SoundPlayer.h"

namespace rl {

/// The window's sound: after every engine frame, what the engine's audio sources describe
/// is brought up to date in the speakers. Losing the focus pauses the audio listener (the
/// window's focus pause), which the player honours, so the layer needs no focus rule of
/// its own.
class SoundLayer : public FrontendLayer {
 public:
  /// Opens the sound device; without one the layer stays silent (the player said why).
  explicit SoundLayer(const std::filesystem::path& dataRoot);
  ~SoundLayer() override;

  void draw(Engine& engine, const WindowFrame& frame) override;

 private:
  SoundPlayer player_;
};

}  // namespace rl
