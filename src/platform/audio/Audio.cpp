/*
 * Keeps the audio clock, the volumes and a list of active sources that it does not own. In a frame
 * the clock moves first; after the updates each listed source is advanced with that clock value,
 * so scheduled starts are all judged against the same time.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {

AudioClipPtr Audio::clip(std::string_view name) {
  if (AudioClipPtr c = clips_.find(name)) {
    return c;
  }
  // insert reports true only for a new name, so a sound asked for in every frame warns once.
  if (reportedUnknown_.insert(std::string(name)).second) {
    Log::warning("unknown audio clip \"{}\"; its sound is skipped", name);
  }
  return nullptr;
}

void Audio::setMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

namespace {

float volumeOf(float volume) {
  // Finiteness is tested first because std::clamp hands NaN back unchanged.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void Audio::setMix(const SoundMix& mix) {
  mix_ = SoundMix{volumeOf(mix.master), volumeOf(mix.music), volumeOf(mix.effects)};
}

void Audio::onFrameStart(Engine& engine) {
  // The device clock runs on real time, whatever the game's time scale.
  if (!stalled_) {
    dspTime_ += engine.time().unscaledDeltaTime;
  }
}

void Audio::onAfterUpdate(Engine& engine) {
  // The clock in onFrameStart runs on during a pause; only the play positions stand still.
  if (paused_) {
    return;
  }
  const float realDelta = engine.time().unscaledDeltaTime;
  const uint64_t frame = engine.time().frameCount;
  // By index: a source never adds or removes sources while it advances.
  for (size_t i = 0; i < sources_.size(); ++i) {
    sources_[i]->advance(realDelta, dspTime_, frame);
  }
}

void Audio::addSource(AudioSource& source) {
  sources_.push_back(&source);
}

void Audio::removeSource(AudioSource& source) {
  std::erase(sources_, &source);
}

}  // namespace rl
