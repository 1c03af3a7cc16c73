#pragma once

#include <cstdint>

namespace rl {

/// Rolling ground from seeded gradient noise: `octaves` layers of detail, the first with
/// features about `featureSize` metres across, each next one `lacunarity` times finer and
/// `persistence` times as strong. The same seed and settings give the same ground on
/// every machine.
struct TerrainNoise {
  int octaves = 4;
  float featureSize = 60;
  float persistence = 0.5f;
  float lacunarity = 2;

  template <class V>
  void fields(V& v) {
    v("octaves", octaves);
    v("featureSize", featureSize);
    v("persistence", persistence);
    v("lacunarity", lacunarity);
  }

  /// The noise at a point of the ground (metres), about −1..1.
  float sample(float x, float z, uint32_t seed) const;
};

}  // namespace rl
