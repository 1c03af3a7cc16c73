#include "frontend/audio/SoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "frontend/audio/SoundBank.h"
#include "frontend/audio/SoundCache.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace rl {

namespace {

/// OpenAL follows the engine's play position only when the two differ by more than this
/// (a seek, a restart); smaller differences are the frame's own lag.
constexpr double kDriftSeconds = 0.15;
/// While a scene has no listener, it is looked for again only this often (in updates).
constexpr int kListenerSearchInterval = 30;

/// The engine's axes are +Z forward; OpenAL's are -Z forward with the same right and up.
void toAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

/// Which sound of which source a voice plays: the source's own clip or its n-th one-shot
/// of that clip started in that frame. A restart (a new Play) is a new voice.
struct VoiceKey {
  const AudioSource* source;
  const AudioClip* clip;
  uint64_t startFrame;
  uint32_t ordinal;  // 0 for the own clip; 1, 2, ... for one-shots
  bool operator==(const VoiceKey&) const = default;
};

struct VoiceKeyHash {
  size_t operator()(const VoiceKey& k) const {
    size_t h = std::hash<const void*>()(k.source);
    h = h * 31 + std::hash<const void*>()(k.clip);
    h = h * 31 + std::hash<uint64_t>()(k.startFrame);
    return h * 31 + k.ordinal;
  }
};

/// What an OpenAL source is set to. Each AL call takes the mixer's locks, so only what
/// changed since the last update is sent again.
struct Shape {
  float gain = 0;
  float pitch = 1;
  bool loop = false;
  bool relative = true;
  std::array<ALfloat, 3> position{};
  float reference = 1;
  float limit = 1;
  float rolloff = 0;
  ALint model = AL_INVERSE_DISTANCE_CLAMPED;
};

struct Voice {
  ALuint source = 0;
  float seconds = 0;
  uint64_t pass = 0;
  Shape sent;
  bool sentOnce = false;
};

}  // namespace

struct SoundPlayer::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool perSourceFalloff = false;
  bool knowsDisconnect = false;
  bool simulatedLoss = false;
  std::unique_ptr<SoundBank> bank;
  std::unordered_map<VoiceKey, Voice, VoiceKeyHash> voices;
  std::vector<ALuint> spareSources;
  uint64_t pass = 0;
  Ref<AudioListener> listener;
  int listenerSearchIn = 0;
  // What the OpenAL listener was last set to (sent again only when it changes).
  float loudness = -1;
  // The player's volumes of this update.
  SoundMix mix;
  std::array<ALfloat, 3> heardAt{};
  std::array<ALfloat, 6> facing{0, 0, -1, 0, 1, 0};
  bool reportedFull = false;

  ALuint takeSource();
  void releaseSource(ALuint source);
  void placeListener(Engine& engine);
  void play(const VoiceKey& key, const AudioSource& source, const AudioVoice& voice, bool loop,
            bool hold);
  void shape(Voice& v, const AudioSource& source, const AudioVoice& voice, bool loop);
};

ALuint SoundPlayer::State::takeSource() {
  if (!spareSources.empty()) {
    const ALuint s = spareSources.back();
    spareSources.pop_back();
    return s;
  }
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) {
    if (!reportedFull) {
      Log::warning("the sound device plays no more sounds at once ({} playing); more are skipped",
                   voices.size());
      reportedFull = true;
    }
    return 0;
  }
  return s;
}

void SoundPlayer::State::releaseSource(ALuint source) {
  alSourceStop(source);
  alSourceRewind(source);
  alSourcei(source, AL_BUFFER, 0);
  spareSources.push_back(source);
}

void SoundPlayer::State::placeListener(Engine& engine) {
  AudioListener* found = listener.get();
  if (found == nullptr || !found->isActiveAndEnabled()) {
    found = nullptr;
    if (listenerSearchIn-- <= 0) {
      listenerSearchIn = kListenerSearchInterval;
      AudioListener* l = engine.findComponent<AudioListener>();
      if (l != nullptr && l->isActiveAndEnabled()) {
        listener = l;
        found = l;
        listenerSearchIn = 0;
      }
    }
  }
  const Transform* where = found != nullptr ? &found->transform() : nullptr;
  if (where == nullptr) {
    if (const Camera* camera = Camera::main(engine)) {
      where = &camera->transform();
    }
  }
  ALfloat position[3] = {0, 0, 0};
  ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
  if (where != nullptr) {
    toAl(where->position(), position);
    toAl(where->forward(), orientation);
    toAl(where->up(), orientation + 3);
  }
  if (!std::equal(position, position + 3, heardAt.begin())) {
    alListenerfv(AL_POSITION, position);
    std::copy(position, position + 3, heardAt.begin());
  }
  if (!std::equal(orientation, orientation + 6, facing.begin())) {
    alListenerfv(AL_ORIENTATION, orientation);
    std::copy(orientation, orientation + 6, facing.begin());
  }
}

void SoundPlayer::State::shape(Voice& v, const AudioSource& source, const AudioVoice& voice,
                               bool loop) {
  Shape want = v.sent;
  const float group = source.mixGroup == AudioMixGroup::Music ? mix.music : mix.effects;
  want.gain = source.mute ? 0.0f : std::max(0.0f, source.volume * voice.volumeScale * group);
  if (source.pitch > 0) {
    want.pitch = std::clamp(source.pitch, 0.01f, 10.0f);
  }
  want.loop = loop;
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  want.relative = blend <= 0;
  if (want.relative) {
    // Flat: heard at the listener, whatever the distance.
    want.position = {0, 0, 0};
    want.rolloff = 0;
  } else {
    toAl(source.transform().position(), want.position.data());
    want.reference = std::max(source.minDistance, 0.01f);
    want.limit = std::max(source.maxDistance, want.reference);
    // Between flat and positional, the fall-off is scaled by the blend.
    want.rolloff = blend;
    want.model = source.rolloffMode == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                : AL_INVERSE_DISTANCE_CLAMPED;
  }
  const bool all = !v.sentOnce;
  const Shape& was = v.sent;
  const ALuint al = v.source;
  if (all || want.gain != was.gain) {
    alSourcef(al, AL_GAIN, want.gain);
  }
  if (all || want.pitch != was.pitch) {
    alSourcef(al, AL_PITCH, want.pitch);
  }
  if (all || want.loop != was.loop) {
    alSourcei(al, AL_LOOPING, want.loop ? AL_TRUE : AL_FALSE);
  }
  if (all || want.relative != was.relative) {
    alSourcei(al, AL_SOURCE_RELATIVE, want.relative ? AL_TRUE : AL_FALSE);
  }
  if (all || want.position != was.position) {
    alSourcefv(al, AL_POSITION, want.position.data());
  }
  if (all || want.reference != was.reference) {
    alSourcef(al, AL_REFERENCE_DISTANCE, want.reference);
  }
  if (all || want.limit != was.limit) {
    alSourcef(al, AL_MAX_DISTANCE, want.limit);
  }
  if (all || want.rolloff != was.rolloff) {
    alSourcef(al, AL_ROLLOFF_FACTOR, want.rolloff);
  }
  if (perSourceFalloff && (all || want.model != was.model)) {
    alSourcei(al, AL_DISTANCE_MODEL, want.model);
  }
  v.sent = want;
  v.sentOnce = true;
}

void SoundPlayer::State::play(const VoiceKey& key, const AudioSource& source,
                              const AudioVoice& voice, bool loop, bool hold) {
  auto [it, fresh] = voices.try_emplace(key);
  Voice& v = it->second;
  v.pass = pass;
  if (fresh) {
    const SoundBank::Sound sound = bank->sound(voice.clip);
    if (sound.buffer != 0) {
      v.source = takeSource();
      v.seconds = sound.seconds;
      if (v.source != 0) {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
      }
    }
  }
  if (v.source == 0) {
    return;  // a silent stand-in: no sound, or no room for it
  }
  shape(v, source, voice, loop);

  double expected = voice.position;
  if (loop && v.seconds > 0) {
    expected = std::fmod(expected, static_cast<double>(v.seconds));
  }
  const bool remains = loop || expected < v.seconds - kDriftSeconds;
  // Pitch 0 holds a sound still, as the engine does.
  const bool run = !hold && !source.isPaused() && source.pitch > 0;
  ALint state = AL_INITIAL;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) {
    ALfloat at = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &at);
    double drift = std::abs(static_cast<double>(at) - expected);
    if (loop && v.seconds > 0) {
      drift = std::min(drift, static_cast<double>(v.seconds) - drift);
    }
    if (drift > kDriftSeconds) {
      alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(expected));
    }
    if (run && state == AL_PAUSED) {
      alSourcePlay(v.source);
    } else if (!run && state == AL_PLAYING) {
      alSourcePause(v.source);
    }
    return;
  }
  // Not started yet, or played to its end. The engine may still want it: a voice that
  // appeared while everything was held, or one rewound after it ended.
  if (run && remains) {
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, expected)));
    alSourcePlay(v.source);
  }
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
  close();
}

bool SoundPlayer::open(const std::filesystem::path& dataRoot, const SoundOptions& options) {
  close();
  dataRoot_ = dataRoot;
  options_ = options;
  return start(false);
}

bool SoundPlayer::start(bool quiet) {
  const char* name = options_.device.empty() ? nullptr : options_.device.c_str();
  ALCdevice* device = alcOpenDevice(name);
  if (device == nullptr) {
    if (!quiet) {
      Log::warning("no sound device{}; the game runs silent",
                   name != nullptr ? fmt::format(" \"{}\"", name) : std::string());
    }
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (!quiet) {
      Log::warning("the sound device \"{}\" would not start (error {:#x}); the game runs silent",
                   alcGetString(device, ALC_DEVICE_SPECIFIER), alcGetError(device));
    }
    if (context != nullptr) {
      alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return false;
  }
  state_ = std::make_unique<State>();
  State& st = *state_;
  st.device = device;
  st.context = context;
  st.knowsDisconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) {
    alEnable(AL_SOURCE_DISTANCE_MODEL);
    st.perSourceFalloff = true;
  }

  SoundCache cache(options_.cacheFolder.empty() ? std::filesystem::path(RIDGELINE_SOUND_CACHE)
                                                : options_.cacheFolder);
  const bool cached = cache.prepare();
  st.bank = std::make_unique<SoundBank>(dataRoot_ / "resources" / "Audio",
                                        cached ? cache.folder() : std::filesystem::path());
  st.bank->preload();
  Log::info("sound plays through \"{}\"", alcGetString(device, ALC_DEVICE_SPECIFIER));
  return true;
}

void SoundPlayer::update(Engine& engine, bool paused, bool focusMuted) {
  if (!state_ && reopenIn_) {
    // A lost device is looked for again now and then, quietly.
    *reopenIn_ -= static_cast<double>(engine.time().unscaledDeltaTime);
    if (*reopenIn_ <= 0) {
      reopenIn_ = options_.reopenSeconds;
      if (start(true)) {
        reopenIn_.reset();
      }
    }
  }
  if (!state_) {
    return;
  }
  State& st = *state_;
  ALCint connected = ALC_TRUE;
  if (st.knowsDisconnect) {
    alcGetIntegerv(st.device, ALC_CONNECTED, 1, &connected);
  }
  if (connected == ALC_FALSE || st.simulatedLoss) {
    Log::warning("the sound device \"{}\" was lost; the game goes on silent{}",
                 alcGetString(st.device, ALC_DEVICE_SPECIFIER),
                 options_.reopenSeconds > 0
                     ? fmt::format(" and looks for it every {} s", options_.reopenSeconds)
                     : std::string());
    release();
    if (options_.reopenSeconds > 0) {
      reopenIn_ = options_.reopenSeconds;
    }
    return;
  }
  Audio* audio = engine.service<Audio>();
  // Every change of this update reaches the mixer at once.
  alcSuspendContext(st.context);
  ++st.pass;
  const bool hold = paused || audio == nullptr || audio->paused();
  st.mix = audio != nullptr ? audio->mix() : SoundMix{};
  // The player's master volume is the listener's, over the game's own.
  const float loudness =
      focusMuted || audio == nullptr ? 0.0f : audio->masterVolume() * st.mix.master;
  if (loudness != st.loudness) {
    alListenerf(AL_GAIN, loudness);
    st.loudness = loudness;
  }
  st.placeListener(engine);
  if (audio != nullptr) {
    for (const AudioSource* source : audio->sources()) {
      if (const AudioVoice* own = source->mainVoice()) {
        st.play(VoiceKey{source, own->clip.get(), own->startFrame, 0}, *source, *own, source->loop,
                hold);
      }
      const std::vector<AudioVoice>& shots = source->oneShots();
      for (size_t i = 0; i < shots.size(); ++i) {
        // One-shots of one clip started in the same frame are told apart by their order.
        uint32_t ordinal = 1;
        for (size_t j = 0; j < i; ++j) {
          if (shots[j].clip == shots[i].clip && shots[j].startFrame == shots[i].startFrame) {
            ++ordinal;
          }
        }
        st.play(VoiceKey{source, shots[i].clip.get(), shots[i].startFrame, ordinal}, *source,
                shots[i], false, hold);
      }
    }
  }
  // Sounds the engine no longer plays (ended, stopped, their source gone) fall silent.
  for (auto it = st.voices.begin(); it != st.voices.end();) {
    if (it->second.pass != st.pass) {
      if (it->second.source != 0) {
        st.releaseSource(it->second.source);
      }
      it = st.voices.erase(it);
    } else {
      ++it;
    }
  }
  alcProcessContext(st.context);
}

void SoundPlayer::close() {
  reopenIn_.reset();
  if (state_) {
    release();
  }
}

void SoundPlayer::release() {
  State& st = *state_;
  // Only what letting go does is checked: an earlier refusal (a seek past a clip's end)
  // has been shrugged off already.
  alGetError();
  // Deleting a source stops it; a lost device has stopped them all already, so nothing
  // here waits on it.
  std::vector<ALuint> sources = std::move(st.spareSources);
  for (auto& [key, voice] : st.voices) {
    if (voice.source != 0) {
      sources.push_back(voice.source);
    }
  }
  st.voices.clear();
  if (!sources.empty()) {
    alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
  }
  st.bank.reset();
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::warning("the sound device \"{}\" refused to let its sounds go (error {:#x})",
                 alcGetString(st.device, ALC_DEVICE_SPECIFIER), error);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(st.context);
  alcCloseDevice(st.device);
  state_.reset();
}

void SoundPlayer::simulateDeviceLoss() {
  if (state_) {
    state_->simulatedLoss = true;
  }
}

size_t SoundPlayer::voiceCount() const {
  if (!state_) {
    return 0;
  }
  return static_cast<size_t>(std::count_if(state_->voices.begin(), state_->voices.end(),
                                           [](const auto& v) { return v.second.source != 0; }));
}

}  // namespace rl
