/*
 * Plays one main voice and a list of one-shot voices, by moving positions rather than producing
 * sound. Enabling registers the source with the Audio service, which then calls advance once per
 * frame until the source is disabled or destroyed. The play calls only set up voices and flags;
 * advance moves the positions, starts scheduled voices when the clock reaches them, wraps loops
 * and drops finished sounds. Pausing the source holds all its voices together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace rl {

namespace {

struct RolloffName {
  AudioRolloffMode mode;
  const char* name;
};
// Shared by reading and writing, so a new mode needs its entry here to be accepted and written by
// name.
constexpr RolloffName kRolloffNames[] = {{AudioRolloffMode::Logarithmic, "Logarithmic"},
                                         {AudioRolloffMode::Linear, "Linear"},
                                         {AudioRolloffMode::Custom, "Custom"}};

}  // namespace

bool readJson(const Json& j, AudioRolloffMode& out, ReadContext& ctx) {
  for (const RolloffName& r : kRolloffNames) {
    if ((j.is_string() && j.get<std::string>() == r.name) ||
        (j.is_number_integer() && j.get<int>() == static_cast<int>(r.mode))) {
      out = r.mode;
      return true;
    }
  }
  ctx.failHere("expected a fall-off: \"Logarithmic\", \"Linear\" or \"Custom\"");
  return false;
}

Json writeJson(const AudioRolloffMode& mode) {
  for (const RolloffName& r : kRolloffNames) {
    if (r.mode == mode) {
      return r.name;
    }
  }
  // A mode without a table entry is written as its number.
  return static_cast<int>(mode);
}

bool readJson(const Json& j, AudioMixGroup& out, ReadContext& ctx) {
  if ((j.is_string() && j.get<std::string>() == "Effects") ||
      (j.is_number_integer() && j.get<int>() == 0)) {
    out = AudioMixGroup::Effects;
    return true;
  }
  if ((j.is_string() && j.get<std::string>() == "Music") ||
      (j.is_number_integer() && j.get<int>() == 1)) {
    out = AudioMixGroup::Music;
    return true;
  }
  ctx.failHere("expected a mix group: \"Effects\" or \"Music\"");
  return false;
}

Json writeJson(const AudioMixGroup& group) {
  return group == AudioMixGroup::Music ? "Music" : "Effects";
}

Audio* AudioSource::audio() const {
  return engine().service<Audio>();
}

void AudioSource::onEnable() {
  // Registration comes before playing so that the voice started below is advanced by the service.
  registerWithAudio();
  // A source that plays on awake starts each time its object comes on, as a level's
  // ambient sounds and a reused pooled object's sounds do.
  if (playOnAwake && clip) {
    Play();
  }
}

void AudioSource::onDisable() {
  // A disabled source falls silent and forgets what it was playing.
  Stop();
  unregisterFromAudio();
}

void AudioSource::onDestroy() {
  // After onDisable this does nothing, because registered_ is already false. The service holds a
  // raw pointer, so the source must be off its list before it goes away.
  unregisterFromAudio();
}

void AudioSource::unregisterFromAudio() {
  if (registered_) {
    if (Audio* a = audio()) {
      a->removeSource(*this);
    }
    registered_ = false;
  }
}

void AudioSource::registerWithAudio() {
  if (registered_) {
    return;
  }
  if (Audio* a = audio()) {
    a->addSource(*this);
    registered_ = true;
  }
}

void AudioSource::Play() {
  // Only a source on an active object plays; a disabled one stays silent.
  if (!clip || !isActiveAndEnabled()) {
    return;
  }
  // The voice takes its own reference to the clip, so assigning another one to `clip` later does
  // not change what is already sounding.
  main_ = AudioVoice{clip, 0, 1, engine().time().frameCount};
  playing_ = true;
  scheduled_ = false;
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip || !isActiveAndEnabled()) {
    return;
  }
  oneShots_.push_back(AudioVoice{oneShotClip, 0, volumeScale, engine().time().frameCount});
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!clip || !isActiveAndEnabled()) {
    return;
  }
  main_ = AudioVoice{clip, 0, 1, engine().time().frameCount};
  playing_ = true;
  scheduled_ = true;
  scheduledAt_ = dspTime;
  paused_ = false;
}

void AudioSource::Pause() {
  // Pausing an idle source is ignored; otherwise paused_ would stay set and hold back a later
  // one-shot, since PlayOneShot does not clear it.
  if (isPlaying()) {
    paused_ = true;
  }
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  scheduled_ = false;
  paused_ = false;
  main_.position = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::setTime(float seconds) {
  // The limit comes from the `clip` field, so without a clip the position becomes 0.
  main_.position = std::clamp(static_cast<double>(seconds), 0.0, clipLength(clip));
}

float AudioSource::effectiveVolume() const {
  if (mute) {
    return 0;
  }
  const Audio* a = audio();
  // A volume of 0.5 under a master of 0.8 gives 0.4. The player's mix is not included here.
  return volume * (a != nullptr ? a->masterVolume() : 1.0f);
}

void AudioSource::advance(float realDelta, double dspTime, uint64_t frame) {
  if (paused_) {
    return;
  }
  // Pitch is playback speed; a negative pitch is heard as silence here, not reversed.
  const double step = static_cast<double>(realDelta) * std::max(0.0f, pitch);
  advanceMain(step, dspTime, frame);
  advanceOneShots(step, frame);
}

void AudioSource::advanceMain(double step, double dspTime, uint64_t frame) {
  if (!playing_) {
    return;
  }
  if (scheduled_) {
    // Waiting for the audio clock; once it passes the start, the position is measured
    // from the start itself so scheduled shots keep an exact rhythm.
    if (dspTime < scheduledAt_) {
      return;
    }
    scheduled_ = false;
    // With a start at 10.00 s and a clock at 10.02 s, pitch 1 begins 0.02 s into the clip.
    // Starting from 0 instead would delay each shot by up to a frame.
    main_.position = (dspTime - scheduledAt_) * std::max(0.0f, pitch);
  } else if (main_.startFrame != frame) {
    // Skipped in the frame that started the voice, because that frame's delta covers time before
    // the sound began.
    main_.position += step;
  }
  const double length = clipLength(main_.clip);
  if (main_.position < length) {
    return;
  }
  // fmod keeps the overshoot: a 2 s loop at 2.5 s goes on from 0.5 s. A zero length must not get
  // here, as fmod by 0 gives NaN; such a clip simply ends.
  if (loop && length > 0) {
    main_.position = std::fmod(main_.position, length);
    return;
  }
  playing_ = false;
  main_.position = 0;
}

void AudioSource::advanceOneShots(double step, uint64_t frame) {
  for (AudioVoice& v : oneShots_) {
    if (v.startFrame != frame) {
      v.position += step;
    }
  }
  // One-shots ignore `loop`: each is removed once its position reaches the end of its clip.
  std::erase_if(oneShots_, [](const AudioVoice& v) { return v.position >= clipLength(v.clip); });
}

}  // namespace rl
