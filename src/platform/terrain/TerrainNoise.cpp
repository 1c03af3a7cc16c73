#include "platform/terrain/TerrainNoise.h"

#include <algorithm>
#include <cmath>

namespace rl {

namespace {

/// A well-mixed 32-bit number for a lattice point and a seed (integer arithmetic only,
/// so every machine draws the same ground).
uint32_t latticeHash(int32_t x, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(z) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

/// Dot product of the lattice point's gradient (one of sixteen directions round the
/// circle) with the offset from it.
float gradientDot(int32_t x, int32_t z, uint32_t seed, float dx, float dz) {
  static constexpr float kDirections[16][2] = {
      {1.0f, 0.0f},  {0.92388f, 0.38268f},   {0.70711f, 0.70711f},   {0.38268f, 0.92388f},
      {0.0f, 1.0f},  {-0.38268f, 0.92388f},  {-0.70711f, 0.70711f},  {-0.92388f, 0.38268f},
      {-1.0f, 0.0f}, {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
      {0.0f, -1.0f}, {0.38268f, -0.92388f},  {0.70711f, -0.70711f},  {0.92388f, -0.38268f}};
  const float* g = kDirections[latticeHash(x, z, seed) >> 28];
  return g[0] * dx + g[1] * dz;
}

float fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

/// Gradient noise of one octave, about −1..1.
float gradientNoise(float x, float z, uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
  const float dx = x - fx, dz = z - fz;
  const float n00 = gradientDot(ix, iz, seed, dx, dz);
  const float n10 = gradientDot(ix + 1, iz, seed, dx - 1, dz);
  const float n01 = gradientDot(ix, iz + 1, seed, dx, dz - 1);
  const float n11 = gradientDot(ix + 1, iz + 1, seed, dx - 1, dz - 1);
  const float u = fade(dx), w = fade(dz);
  const float near = n00 + u * (n10 - n00);
  const float far = n01 + u * (n11 - n01);
  // Two-dimensional gradient noise stays within ±√½; stretch it to about ±1.
  return 1.41421f * (near + w * (far - near));
}

}  // namespace

float TerrainNoise::sample(float x, float z, uint32_t seed) const {
  const int layers = std::clamp(octaves, 1, 12);
  float frequency = 1.0f / std::max(featureSize, 1e-3f);
  float amplitude = 1;
  float sum = 0;
  float total = 0;
  for (int o = 0; o < layers; ++o) {
    sum += amplitude * gradientNoise(x * frequency, z * frequency, seed + static_cast<uint32_t>(o));
    total += amplitude;
    frequency *= lacunarity;
    amplitude *= persistence;
  }
  return total > 0 ? std::clamp(sum / total, -1.0f, 1.0f) : 0.0f;
}

}  // namespace rl
