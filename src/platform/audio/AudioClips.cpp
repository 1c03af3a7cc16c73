#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rl {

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
    if (parseJson(text.str(), j, error) && parseClip(j, clip, error) && clip.name.empty()) {
      clip.name = file.stem().string();
    }
    if (!error.empty()) {
      Log::warning("audio clip {}: {}; clip skipped", file.string(), error);
      continue;
    }
    add(std::move(clip));
    ++loaded;
  }
  return loaded;
}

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
  for (const char* key : {"frequency", "channels"}) {
    auto it = j.find(key);
    if (it == j.end()) {
      continue;
    }
    if (!it->is_number_integer() || it->get<int>() <= 0) {
      error = fmt::format("\"{}\" must be a whole number above 0", key);
      return false;
    }
    (std::string_view(key) == "frequency" ? out.frequency : out.channels) = it->get<int>();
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
    out.length =
        static_cast<float>(out.samples.size()) / static_cast<float>(out.frequency * out.channels);
  }
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || it->get<double>() < 0) {
      error = "\"length\" must be a number of seconds, 0 or more";
      return false;
    }
    out.length = it->get<float>();
  } else if (out.samples.empty()) {
    error = "needs \"length\" (seconds) or \"samples\"";
    return false;
  }
  return true;
}

AudioClipPtr AudioClips::add(AudioClip clip) {
  std::string name = clip.name;
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  clips_[std::move(name)] = shared;
  return shared;
}

AudioClipPtr AudioClips::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace rl
