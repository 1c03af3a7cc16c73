#pragma once

#include <string_view>

namespace rl {

/// Shapes of a tween's progress over its time. Every easing maps 0 to 0 and 1 to 1;
/// EaseOutBack and Spring overshoot the end on the way.
enum class Easing {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseOutBack,
  Spring,
};

/// Eased progress for linear progress `t` (clamped to 0..1).
float ease(Easing easing, float t);

/// Names as designers write them: "linear", "easeInQuad", … "spring".
const char* easingName(Easing easing);
/// False when no easing has that name.
bool easingFromName(std::string_view name, Easing& out);

}  // namespace rl
