/*
 * Turns clip names into OpenAL buffers and remembers each result under its name, silence included,
 * so a failed search is not repeated before clear(). Requests enter through sound(), which calls
 * load() on a miss; load() tries the clip's own samples, then WAV files, then the synthesiser, and
 * these routes meet in upload(). The bank owns the buffers and callers get only their ids, so an
 * OpenAL context must stay current from the first load to the last clear().
 */
#include "frontend/audio/SoundBank.h"

#include <AL/al.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/audio/SoundSynth.h"
#include "platform/core/Log.h"

namespace rl {

namespace {

/// A clip name makes a file name only when it cannot leave the folder.
bool safeFileName(std::string_view name) {
  // Refusing a leading dot stops "..", and a slash fails the character test below, so "a/b" is
  // refused too.
  if (name.empty() || name.front() == '.') {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.' ||
           c == ' ';
  });
}

/// Uploads 16-bit samples; 0 when OpenAL refuses them.
unsigned int upload(const int16_t* samples, size_t count, int channels, int frequency) {
  // OpenAL keeps an error until it is read, so an old one is cleared here or it would be blamed on
  // this upload.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    return 0;
  }
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
               static_cast<ALsizei>(count * sizeof(int16_t)), frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

unsigned int uploadFloats(const std::vector<float>& samples, int channels, int frequency) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  });
  return upload(pcm.data(), pcm.size(), channels, frequency);
}

// `samples` counts the values of all channels together: 48000 stereo samples at 24000 Hz last
// 48000 / (2 * 24000) = 1 s.
float secondsOf(size_t samples, int channels, int frequency) {
  return static_cast<float>(samples) / static_cast<float>(channels * frequency);
}

}  // namespace

SoundBank::SoundBank(std::filesystem::path clipFolder, std::filesystem::path cacheFolder)
    : clipFolder_(std::move(clipFolder)), cacheFolder_(std::move(cacheFolder)) {}

SoundBank::~SoundBank() {
  clear();
}

// Sources must let go of these buffers first, because OpenAL refuses to delete an attached one;
// SoundPlayer::release() deletes its sources, then the bank, then the context.
void SoundBank::clear() {
  for (auto& [name, entry] : entries_) {
    if (entry.buffer != 0) {
      alDeleteBuffers(1, &entry.buffer);
    }
  }
  entries_.clear();
}

// Loads by name alone, without a clip, so a clip that carries samples still replaces the entry on
// its first sound().
void SoundBank::preload() {
  for (const SoundRecipe& recipe : SoundSynth::recipes()) {
    if (!entries_.contains(recipe.name)) {
      entries_.emplace(recipe.name, load(recipe.name, nullptr));
    }
  }
}

SoundBank::Sound SoundBank::sound(const AudioClipPtr& clip) {
  if (!clip) {
    return {};
  }
  auto it = entries_.find(clip->name);
  const bool ownSamples = !clip->samples.empty();
  // A clip without samples accepts whatever its name holds; one with samples accepts only an entry
  // made from that very clip.
  if (it != entries_.end() && (!ownSamples || it->second.samplesOf == clip)) {
    return it->second;
  }
  Entry entry = load(clip->name, clip);
  if (entry.buffer != 0 && clip->length > 0 && std::abs(entry.seconds - clip->length) > 0.05f) {
    Log::warning("sound of audio clip \"{}\" lasts {:.2f} s but the clip says {:.2f} s", clip->name,
                 entry.seconds, clip->length);
  }
  // load() leaves `entries_` alone, so `it` is still valid here.
  if (it != entries_.end()) {
    if (it->second.buffer != 0) {
      alDeleteBuffers(1, &it->second.buffer);
    }
    it->second = entry;
  } else {
    entries_.emplace(clip->name, entry);
  }
  return entry;
}

SoundBank::Entry SoundBank::load(std::string_view name, const AudioClipPtr& clip) {
  Entry entry;
  if (clip && !clip->samples.empty()) {
    entry.samplesOf = clip;
    if (clip->channels == 1 || clip->channels == 2) {
      entry.buffer = uploadFloats(clip->samples, clip->channels, clip->frequency);
      entry.seconds = secondsOf(clip->samples.size(), clip->channels, clip->frequency);
    } else {
      Log::warning("audio clip \"{}\" has {} channels; only 1 or 2 play, so it plays silent", name,
                   clip->channels);
    }
    return entry;
  }
  if (safeFileName(name)) {
    const std::filesystem::path own = clipFolder_ / (std::string(name) + ".wav");
    std::error_code ec;
    // A file here ends the search even when it fails to load, leaving silence; a cached file that
    // fails goes on to the synthesiser.
    if (std::filesystem::is_regular_file(own, ec)) {
      loadWav(own, entry);
      return entry;
    }
    if (!cacheFolder_.empty()) {
      const std::filesystem::path made = cacheFolder_ / (std::string(name) + ".wav");
      if (std::filesystem::is_regular_file(made, ec) && loadWav(made, entry)) {
        return entry;
      }
    }
  }
  if (std::optional<SynthSound> sound = SoundSynth::render(name)) {
    entry.buffer = uploadFloats(sound->samples, 1, sound->frequency);
    entry.seconds = secondsOf(sound->samples.size(), 1, sound->frequency);
    return entry;
  }
  Log::warning(
      "no sound for audio clip \"{}\" (no samples, no {}.wav in {}, and no sound of "
      "that name is synthesised); it plays silent",
      name, name, clipFolder_.string());
  return entry;
}

bool SoundBank::loadWav(const std::filesystem::path& path, Entry& entry) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.string().c_str(), &spec, &data, &length) == nullptr) {
    Log::warning("sound file {}: {}; it plays silent", path.string(), SDL_GetError());
    return false;
  }
  // Whatever the file holds, OpenAL gets 16-bit samples in one or two channels.
  const int channels = std::min<int>(spec.channels, 2);
  SDL_AudioCVT cvt;
  // The rate is the same on both sides, so only sample format and channel count change. The result
  // is negative on error, 0 when nothing needs converting and 1 otherwise.
  const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                       static_cast<Uint8>(channels), spec.freq);
  if (needed < 0) {
    Log::warning("sound file {}: {}; it plays silent", path.string(), SDL_GetError());
    SDL_FreeWAV(data);
    return false;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size: 1000 bytes with
  // a len_mult of 2 need 2000.
  std::vector<Uint8> converted(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(converted.data(), data, length);
  SDL_FreeWAV(data);
  size_t bytes = length;
  if (needed > 0) {
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::warning("sound file {}: {}; it plays silent", path.string(), SDL_GetError());
      return false;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  const size_t count = bytes / sizeof(int16_t);
  std::vector<int16_t> pcm(count);
  std::memcpy(pcm.data(), converted.data(), count * sizeof(int16_t));
  entry.buffer = upload(pcm.data(), count, channels, spec.freq);
  entry.seconds = secondsOf(count, channels, spec.freq);
  if (entry.buffer == 0) {
    Log::warning("sound file {}: the sound device refused its samples; it plays silent",
                 path.string());
    return false;
  }
  return true;
}

}  // namespace rl
