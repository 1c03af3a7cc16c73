#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/core/EngineService.h"

namespace rl {

class AudioSource;

/// The audio service: the clip assets, the audio clock, the listener's master volume
/// and pause, and the play positions of every active source.
///
/// Headless it keeps time only; a front end reads the sources and plays their sound.
/// Sources run on real time scaled by their own pitch, not on game time: the game slows
/// its sounds for bullet time by setting the pitch to the time scale, and silences a
/// paused mission through the master volume or by pausing the sources.
/// The player's volumes, 0..1 each: `master` for everything heard, `music` for the sources
/// in the music group (the menu's and the missions' music), `effects` for every other one.
struct SoundMix {
  float master = 1;
  float music = 1;
  float effects = 1;

  bool operator==(const SoundMix&) const = default;
};

class Audio : public EngineService {
 public:
  AudioClips& clips() { return clips_; }
  /// The clip of that name; an unknown name is logged once and gives no clip.
  AudioClipPtr clip(std::string_view name);

  /// Seconds on the audio clock. It advances with real time at the start of each frame
  /// while the audio device runs; scheduled plays are measured on it.
  double dspTime() const { return dspTime_; }
  /// A stalled device stops its clock (sources keep their own positions). Tests use this
  /// to check code that must notice an audio clock that does not move.
  void setStalled(bool stalled) { stalled_ = stalled; }
  bool stalled() const { return stalled_; }

  /// Loudness of everything heard, 0..1 (the listener's volume). Usually 1.
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float volume);
  /// The player's volumes on top of the game's own (values outside 0..1 are clamped,
  /// numbers that are not finite read as 1).
  const SoundMix& mix() const { return mix_; }
  void setMix(const SoundMix& mix);
  /// While paused no source advances.
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

  /// Sources active in the world, for the front end.
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void onFrameStart(Engine& engine) override;
  void onAfterUpdate(Engine& engine) override;

  // Used by AudioSource when it is enabled and disabled.
  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);

 private:
  AudioClips clips_;
  std::set<std::string, std::less<>> reportedUnknown_;
  std::vector<AudioSource*> sources_;
  double dspTime_ = 0;
  bool stalled_ = false;
  float masterVolume_ = 1;
  SoundMix mix_;
  bool paused_ = false;
};

}  // namespace rl
