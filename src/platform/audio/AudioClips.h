#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace rl {

/// The clip assets by name, read from the audio resource folder
/// (data/resources/Audio/*.json). A file holds one clip:
///   {"name": "rifle_shot", "length": 0.4}
/// or with samples: {"name": ..., "frequency": 22050, "channels": 1, "samples": [...]},
/// whose length follows from the samples when not given. A frequency is 1..384000 Hz,
/// channels 1..8 and a length a finite number of seconds, 0 or more; a value outside its
/// range refuses the clip, naming the field.
class AudioClips {
 public:
  /// Reads every .json file of `folder`; a bad file is logged and skipped. A missing
  /// folder holds no clips. Returns the number of clips read.
  int loadFolder(const std::filesystem::path& folder);
  /// Parses one clip file's JSON. False (with `error` set) when it does not describe a clip.
  static bool parseClip(const Json& j, AudioClip& out, std::string& error);

  /// Adds or replaces a clip under its name.
  AudioClipPtr add(AudioClip clip);
  /// The clip, or empty when no clip has that name.
  AudioClipPtr find(std::string_view name) const;
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace rl
