#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/FieldCodecs.h"

namespace rl {

/// A sound asset: its name, how long it lasts and, when the file carries them, its
/// samples. Headless the engine only needs the length; the front end plays the samples.
struct AudioClip {
  std::string name;
  /// Seconds of sound at pitch 1.
  float length = 0;
  /// Samples per second of one channel.
  int frequency = 44100;
  int channels = 1;
  /// Interleaved samples in -1..1; empty when the clip only describes its length.
  std::vector<float> samples;
};

/// How components hold a clip: shared, read-only, empty when none is set.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Scene data names a clip by its asset name ("clip": "rifle_shot"); null or "" is no clip.
// An unknown name is logged once where it is read and the field stays empty.
bool readJson(const Json& j, AudioClipPtr& out, ReadContext& ctx);
Json writeJson(const AudioClipPtr& clip);

}  // namespace rl
