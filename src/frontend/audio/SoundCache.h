#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "frontend/audio/SoundSynth.h"

namespace rl {

/// The folder where the synthesised sounds are kept as WAV files, one per recipe
/// (`NAME.wav`), so the game synthesises them once and later starts only load them. A
/// stamp file names the generator version that made them; a different version makes them
/// all again.
class SoundCache {
 public:
  explicit SoundCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path pathOf(std::string_view name) const;

  /// Writes every recipe's file that is missing or older than the generator. False, with
  /// one log line, when the folder cannot be written: the sounds are then made in memory.
  bool prepare();

  /// Writes 16-bit PCM mono WAV. Written to a temporary name first and then renamed, so a
  /// second game starting at the same moment never reads half a file.
  static bool writeWav(const std::filesystem::path& path, const SynthSound& sound,
                       std::string& error);

 private:
  std::filesystem::path folder_;
};

}  // namespace rl
