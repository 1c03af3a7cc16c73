#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rl {

/// The head bob's step phase: it advances by `speed` × the larger movement input per
/// second and comes round at 2π. Returns true when it came round this frame (one step).
inline bool advanceBobPhase(float& phase, float speed, float inputX, float inputY,
                            float deltaTime) {
  constexpr float kRound = 2 * std::numbers::pi_v<float>;
  phase += speed * std::max(std::abs(inputX), std::abs(inputY)) * deltaTime;
  if (phase > kRound) {
    phase = std::fmod(phase, kRound);
    return true;
  }
  return false;
}

/// How strongly the movement input drives the bob: 0 standing, 1 at full input.
inline float bobInputFactor(float inputX, float inputY) {
  return std::min(std::abs(inputX) + std::abs(inputY), 1.0f);
}

}  // namespace rl
