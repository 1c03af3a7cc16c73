/*
 * Keeps a folder of synthesised WAV files in step with the generator. prepare() compares the stamp
 * file with the current version, renders what is missing or outdated through writeWav(), and
 * writes the stamp last. Both kinds of file go through writeAtomically(), so a reader finds a
 * complete file or none under the final name.
 */
#include "frontend/audio/SoundCache.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rl {

namespace {

constexpr const char* kStampFile = "generator.txt";

std::string stampText() {
  return fmt::format("ridgeline sounds {}\n", SoundSynth::kVersion);
}

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is stored as 34 12.
void putU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, uint32_t v) {
  putU16(out, static_cast<uint16_t>(v & 0xffff));
  putU16(out, static_cast<uint16_t>(v >> 16));
}

/// Writes `text` to `path` through a temporary file in the same folder.
bool writeAtomically(const std::filesystem::path& path, const std::string& bytes,
                     std::string& error) {
  // The process id keeps two running games from writing the same temporary file, and staying in
  // one folder lets the rename replace the target in a single step.
  std::filesystem::path temp = path;
  temp += fmt::format(".{}.tmp", static_cast<long>(getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + temp.string();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = fmt::format("cannot rename {} to {}: {}", temp.string(), path.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

// SoundBank::load builds the same path on its own, so the two must change together.
std::filesystem::path SoundCache::pathOf(std::string_view name) const {
  return folder_ / (std::string(name) + ".wav");
}

bool SoundCache::writeWav(const std::filesystem::path& path, const SynthSound& sound,
                          std::string& error) {
  const auto count = static_cast<uint32_t>(sound.samples.size());
  const auto rate = static_cast<uint32_t>(sound.frequency);
  std::string bytes;
  bytes.reserve(44 + 2 * static_cast<size_t>(count));
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 1000 samples make a 2044-byte file, 2036 here
  // and 2000 in the data chunk.
  putU32(bytes, 36 + 2 * count);
  bytes += "WAVEfmt ";
  putU32(bytes, 16);
  putU16(bytes, 1);  // PCM
  putU16(bytes, 1);  // mono
  putU32(bytes, rate);
  putU32(bytes, rate * 2);
  putU16(bytes, 2);   // bytes per frame
  putU16(bytes, 16);  // bits per sample
  bytes += "data";
  putU32(bytes, 2 * count);
  for (float v : sound.samples) {
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    putU16(bytes, static_cast<uint16_t>(s));
  }
  return writeAtomically(path, bytes, error);
}

bool SoundCache::prepare() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Log::warning("sound cache {}: {}; the game's sounds are made in memory", folder_.string(),
                 ec.message());
    return false;
  }
  const std::filesystem::path stamp = folder_ / kStampFile;
  std::string stamped;
  {
    std::ifstream in(stamp);
    std::stringstream text;
    text << in.rdbuf();
    stamped = text.str();
  }
  // A missing stamp reads as empty text and so counts as outdated, which renders every recipe
  // again.
  const bool current = stamped == stampText();
  std::string error;
  for (const SoundRecipe& recipe : SoundSynth::recipes()) {
    const std::filesystem::path path = pathOf(recipe.name);
    if (current && std::filesystem::is_regular_file(path, ec)) {
      continue;
    }
    if (!writeWav(path, SoundSynth::render(recipe), error)) {
      Log::warning("sound cache {}: {}; the game's sounds are made in memory", folder_.string(),
                   error);
      return false;
    }
  }
  // Stamping only after all sounds are written means an interrupted run leaves the old stamp, and
  // the next start makes them all again.
  if (!current && !writeAtomically(stamp, stampText(), error)) {
    Log::warning("sound cache {}: {}; the game's sounds are made in memory", folder_.string(),
                 error);
    return false;
  }
  return true;
}

}  // namespace rl
