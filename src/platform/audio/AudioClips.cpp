/*
 * Fills and serves a map from clip name to shared, read-only clip. loadFolder takes the folder's
 * JSON files in sorted order, has parseClip check each into a fresh clip and hands the good ones
 * to add. A clip that fails to parse never reaches the map.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"

namespace rl {
namespace {

// The widest formats a clip may describe: studio sample rates and 7.1 sound. Beyond them a
// value is a typing slip, and products such as frequency × channels stay far from
// overflowing.
constexpr int kMaxFrequency = 384000;
constexpr int kMaxChannels = 8;

/// Reads a whole number in lowest..highest; false (and `out` unchanged) for anything else.
bool wholeNumberIn(const Json& j, int lowest, int highest, int& out) {
  // The unsigned test must come before the signed read: 18446744073709551615 would wrap to -1 as
  // int64_t and could then pass for a small number.
  if (!j.is_number_integer() ||
      (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(highest))) {
    return false;
  }
  const auto v = j.get<int64_t>();
  if (v < lowest || v > highest) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int AudioClips::loadFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return 0;
  }
  // Sorted so that a name given by two files resolves the same way on every machine.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    AudioClip clip;
    std::string error;
    // The file's stem stands in for a missing or empty name, but only once both parses have
    // succeeded: shot.json without a name becomes "shot". After this line a non-empty error is the
    // sign of failure.
    if (parseJson(text.str(), j, error) && parseClip(j, clip, error) && clip.name.empty()) {
      clip.name = file.stem().string();
    }
    if (!error.empty()) {
      Log::warning("audio clip {}: {}; clip skipped", file.string(), error);
      continue;
    }
    // A later file with the same name replaces the earlier clip, and both count as loaded.
    add(std::move(clip));
    ++loaded;
  }
  return loaded;
}

// On failure `out` may already hold some of the fields, so the caller must discard it.
bool AudioClips::parseClip(const Json& j, AudioClip& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object such as {\"name\": \"shot\", \"length\": 0.4}";
    return false;
  }
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) {
      error = "\"name\" must be a text";
      return false;
    }
    out.name = it->get<std::string>();
  }
  struct WholeField {
    const char* key;
    int AudioClip::*value;
    int highest;
  };
  // Both are read before the samples because the derived length divides by them. An absent key
  // keeps the default from AudioClip.
  for (const WholeField& f : {WholeField{"frequency", &AudioClip::frequency, kMaxFrequency},
                              WholeField{"channels", &AudioClip::channels, kMaxChannels}}) {
    auto it = j.find(f.key);
    if (it == j.end()) {
      continue;
    }
    if (!wholeNumberIn(*it, 1, f.highest, out.*f.value)) {
      error = fmt::format("\"{}\" must be a whole number in 1..{}", f.key, f.highest);
      return false;
    }
  }
  if (auto it = j.find("samples"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"samples\" must be a list of numbers";
      return false;
    }
    out.samples.reserve(it->size());
    for (const Json& s : *it) {
      if (!s.is_number()) {
        error = "\"samples\" must be a list of numbers";
        return false;
      }
      out.samples.push_back(s.get<float>());
    }
    // The samples of all channels are interleaved, so 11025 of them at 22050 Hz last 0.5 s with
    // one channel and 0.25 s with two.
    out.length = static_cast<float>(static_cast<double>(out.samples.size()) /
                                    (static_cast<double>(out.frequency) * out.channels));
  }
  if (auto it = j.find("length"); it != j.end()) {
    // Compared as double, so a number too large for float is refused before it is narrowed.
    if (!it->is_number() || it->get<double>() < 0 ||
        it->get<double>() > std::numeric_limits<float>::max()) {
      error = "\"length\" must be a finite number of seconds, 0 or more";
      return false;
    }
    // A given length wins over the one derived from the samples. An empty sample list does not
    // count as a length, so it still needs this field.
    out.length = it->get<float>();
  } else if (out.samples.empty()) {
    error = "needs \"length\" (seconds) or \"samples\"";
    return false;
  }
  return true;
}

AudioClipPtr AudioClips::add(AudioClip clip) {
  // Copied out first, because the clip is moved from on the next line.
  std::string name = clip.name;
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  // Components that hold a replaced clip keep the old one alive through their own pointer; only
  // later lookups get the new one.
  clips_[std::move(name)] = shared;
  return shared;
}

AudioClipPtr AudioClips::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace rl
