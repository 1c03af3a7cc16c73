/*
 * Sums octaves of gradient noise and divides by their total amplitude to stay within -1..1.
 */
#include "platform/terrain/TerrainNoise.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace rl {

float TerrainNoise::sample(float x, float z, uint32_t seed) const {
  const int layers = std::clamp(octaves, 1, 12);
  float frequency = 1.0f / std::max(featureSize, 1e-3f);
  float amplitude = 1;
  float sum = 0;
  float total = 0;
  for (int o = 0; o < layers; ++o) {
    // Each octave shifts the seed by one so that it draws its own pattern.
    sum += amplitude * gradientNoise(x * frequency, z * frequency, seed + static_cast<uint32_t>(o));
    total += amplitude;
    frequency *= lacunarity;
    amplitude *= persistence;
  }
  // Four octaves at persistence 0.5 total 1.875.
  return total > 0 ? std::clamp(sum / total, -1.0f, 1.0f) : 0.0f;
}

}  // namespace rl
