/*
 * Shapes linear tween progress into eased progress, and converts easings to and from their written
 * names through one shared table.
 */
#include "platform/ui/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Named {
  Easing easing;
  const char* name;
};

// A new easing needs an entry here and a case in ease(); without the entry easingName answers
// "linear".
constexpr Named kNames[] = {
    {Easing::Linear, "linear"},
    {Easing::EaseInQuad, "easeInQuad"},
    {Easing::EaseOutQuad, "easeOutQuad"},
    {Easing::EaseInOutQuad, "easeInOutQuad"},
    {Easing::EaseInSine, "easeInSine"},
    {Easing::EaseOutSine, "easeOutSine"},
    {Easing::EaseInOutSine, "easeInOutSine"},
    {Easing::EaseOutBack, "easeOutBack"},
    {Easing::Spring, "spring"},
};

}  // namespace

float ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::EaseInQuad:
      return t * t;
    case Easing::EaseOutQuad:
      return 1 - (1 - t) * (1 - t);
    case Easing::EaseInOutQuad:
      // Both halves give 0.5 at t = 0.5, so they join without a jump.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::EaseInSine:
      return 1 - std::cos(t * kPi / 2);
    case Easing::EaseOutSine:
      return std::sin(t * kPi / 2);
    case Easing::EaseInOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Easing::EaseOutBack: {
      // Overshoots by about 10 % before settling.
      constexpr float kOvershoot = 1.70158f;
      const float u = t - 1;
      // Here u runs from -1 to 0; at the start the terms are 1 - 2.70158 + 1.70158 = 0.
      return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    }
    // At t = 0 every factor is 1, so the result starts at 0.
    case Easing::Spring:
      // A damped wobble around the end that dies out exactly at t = 1.
      return 1 - (1 - t) * std::cos(t * 4.5f * kPi) * std::exp(-3 * t);
  }
  return t;
}

const char* easingName(Easing easing) {
  for (const Named& n : kNames) {
    if (n.easing == easing) {
      return n.name;
    }
  }
  return "linear";
}

// Matching is exact, including case; `out` is untouched on failure.
bool easingFromName(std::string_view name, Easing& out) {
  for (const Named& n : kNames) {
    if (name == n.name) {
      out = n.easing;
      return true;
    }
  }
  return false;
}

}  // namespace rl
