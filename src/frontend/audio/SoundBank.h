#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace rl {

/// The OpenAL buffers that hold the game's sounds, one per clip name, made on first use
/// (or all at once by `preload`) while a sound device is open.
///
/// A clip's sound is, in this order: the samples its clip file carries; a WAV file of the
/// clip's name next to its clip file (data/resources/Audio/NAME.wav), so a designer can
/// drop in a sound of their own; the synthesised sound of that name from the sound cache,
/// or made in memory when the cache cannot be written. A clip with none of these is named
/// in one log line and plays silent.
class SoundBank {
 public:
  /// `clipFolder` holds the clip files; `cacheFolder` the synthesised WAVs (empty: make
  /// them in memory).
  SoundBank(std::filesystem::path clipFolder, std::filesystem::path cacheFolder);
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  /// Loads the sound of every synthesised clip now, so nothing loads in the middle of a
  /// fight.
  void preload();
  /// An OpenAL buffer and the seconds of sound in it; buffer 0 is silence.
  struct Sound {
    unsigned int buffer = 0;
    float seconds = 0;
  };
  /// The sound that plays `clip`.
  Sound sound(const AudioClipPtr& clip);
  /// Deletes every buffer (before the sound device closes).
  void clear();

 private:
  struct Entry : Sound {
    /// The clip whose own samples made the buffer; a clip replaced under the same name
    /// gets a new buffer.
    AudioClipPtr samplesOf;
  };
  Entry load(std::string_view name, const AudioClipPtr& clip);
  bool loadWav(const std::filesystem::path& path, Entry& entry);

  std::filesystem::path clipFolder_;
  std::filesystem::path cacheFolder_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace rl
