#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace rl {

class AudioSource;
class Engine;

/// A sound played once at a place in the world, on a temporary sound object from entry
/// 0 of the object pool. The object goes back to the pool after the clip's length (in
/// game time). The sound setting is the caller's business.
class PlayAudioAtPos {
 public:
  /// blend: 0 flat, 1 positional. minDist/maxDist in metres. Returns the playing source,
  /// or null when there is no clip or no pool to take the sound object from (logged once).
  static AudioSource* PlayClipAt(Engine& engine, const AudioClipPtr& clip, const Vec3& position,
                                 float volume, float blend, float pitch, float minDist,
                                 float maxDist);
};

}  // namespace rl
