#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class Audio;

/// How loudness falls off between minDistance and maxDistance.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Scene data writes a fall-off by name ("Linear") or by number.
bool readJson(const Json& j, AudioRolloffMode& out, ReadContext& ctx);
Json writeJson(const AudioRolloffMode& mode);

/// Which of the player's volumes a source follows.
enum class AudioMixGroup { Effects = 0, Music = 1 };

// Scene data writes a group by name ("Music") or by number.
bool readJson(const Json& j, AudioMixGroup& out, ReadContext& ctx);
Json writeJson(const AudioMixGroup& group);

/// One sound playing inside a source: the source's own clip or a one-shot on top of it.
struct AudioVoice {
  AudioClipPtr clip;
  /// Seconds into the clip.
  double position = 0;
  /// Multiplies the source's volume (one-shot volume scale; 1 for the own clip).
  float volumeScale = 1;
  /// Frame in which it started; it first advances in the frame after.
  uint64_t startFrame = 0;
};

/// A sound emitter on a scene object. It plays its own clip (Play, PlayScheduled) and
/// any number of one-shots at once; play positions advance on real time × pitch, so a
/// clip of length L lasts L / pitch seconds unless it loops.
class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  // ---- designer fields ----
  AudioClipPtr clip;
  float volume = 1;
  /// Playback speed and pitch; 0 holds the sound still.
  float pitch = 1;
  bool loop = false;
  /// 0 flat (2-D) sound, 1 fully positional.
  float spatialBlend = 0;
  /// Metres: full loudness inside minDistance, fall-off out to maxDistance.
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool playOnAwake = true;
  bool mute = false;
  /// The player's music volume or effects volume applies to it.
  AudioMixGroup mixGroup = AudioMixGroup::Effects;

  template <class V>
  void fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("rolloffMode", rolloffMode);
    v("dopplerLevel", dopplerLevel);
    v("bypassEffects", bypassEffects);
    v("bypassListenerEffects", bypassListenerEffects);
    v("bypassReverbZones", bypassReverbZones);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
    v("mixGroup", mixGroup);
  }
  template <class M>
  static void methods(M& m) {
    m("Play", &AudioSource::Play);
    m("Stop", &AudioSource::Stop);
    m("Pause", &AudioSource::Pause);
    m("UnPause", &AudioSource::UnPause);
  }

  // ---- playing ----
  /// Plays the own clip from the start (restarting it when already playing).
  void Play();
  /// Plays `oneShotClip` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1);
  /// Plays the own clip from the start when the audio clock reaches `dspTime`.
  void PlayScheduled(double dspTime);
  /// Holds every voice where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Ends the own clip and every one-shot, and rewinds.
  void Stop();

  /// True from Play (or PlayScheduled) until the sound has ended or is stopped; also
  /// while one-shots play. False while paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// Waiting for the audio clock to reach a scheduled start.
  bool isScheduled() const { return scheduled_; }
  /// Play position of the own clip in seconds; setting it seeks (clamped to the clip).
  float time() const { return static_cast<float>(main_.position); }
  void setTime(float seconds);
  /// volume × master volume, 0 when muted: what the listener hears at full proximity.
  float effectiveVolume() const;

  /// What sounds now, for the front end: the own clip (null when it does not play) and
  /// the one-shots.
  const AudioVoice* mainVoice() const { return playing_ && !scheduled_ ? &main_ : nullptr; }
  const std::vector<AudioVoice>& oneShots() const { return oneShots_; }

  /// Moves the play positions on by `realDelta` seconds of real time (called by the audio
  /// service after the updates).
  void advance(float realDelta, double dspTime, uint64_t frame);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  Audio* audio() const;
  static double clipLength(const AudioClipPtr& c) { return c ? c->length : 0.0; }
  void advanceMain(double step, double dspTime, uint64_t frame);
  void advanceOneShots(double step, uint64_t frame);
  void registerWithAudio();
  void unregisterFromAudio();

  AudioVoice main_;
  std::vector<AudioVoice> oneShots_;
  bool playing_ = false;
  bool scheduled_ = false;
  double scheduledAt_ = 0;
  bool paused_ = false;
  bool registered_ = false;
};

}  // namespace rl
