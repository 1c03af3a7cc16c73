#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Math.h"

namespace rl {

/// The engine's one random source. Seeded from the command line or a test for
/// repeatable runs.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  /// The generator's whole state as text; two sources give the same text exactly when
  /// they will draw the same numbers (fingerprints of a run).
  std::string state() const;

  /// Uniform in [0, 1].
  float value();
  /// Uniform float in [min, max].
  float range(float min, float max);
  /// Uniform integer in [min, max) (max exclusive); returns min when max <= min.
  int range(int min, int max);
  /// Uniform point inside the unit sphere.
  Vec3 insideUnitSphere();
  /// Uniform point inside the unit circle.
  Vec2 insideUnitCircle();

 private:
  std::mt19937_64 gen_;
};

}  // namespace rl
