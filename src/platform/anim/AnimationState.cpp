/*
 * Converts wrap modes to and from scene data and maps a state's running time to a position within
 * its clip.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace rl {

namespace {

constexpr WrapMode kModes[] = {WrapMode::Default, WrapMode::Once, WrapMode::Loop,
                               WrapMode::PingPong, WrapMode::ClampForever};

}  // namespace

const char* wrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Default:
      return "Default";
    case WrapMode::Once:
      return "Once";
    case WrapMode::Loop:
      return "Loop";
    case WrapMode::PingPong:
      return "PingPong";
    case WrapMode::ClampForever:
      return "ClampForever";
  }
  return "Default";
}

// Numbers are compared with the enum values, not with positions in kModes: 4 gives PingPong and 3
// is refused. On failure the error goes to ctx and out keeps its old value.
bool readJson(const Json& j, WrapMode& out, ReadContext& ctx) {
  for (WrapMode m : kModes) {
    if ((j.is_string() && j.get<std::string>() == wrapModeName(m)) ||
        (j.is_number_integer() && j.get<int>() == static_cast<int>(m))) {
      out = m;
      return true;
    }
  }
  ctx.failHere(
      "expected a wrap mode: \"Default\", \"Once\", \"Loop\", \"PingPong\" or "
      "\"ClampForever\"");
  return false;
}

Json writeJson(const WrapMode& mode) {
  return wrapModeName(mode);
}

float AnimationState::normalizedTime(WrapMode resolved) const {
  // A clip without length counts as finished, which also avoids dividing by zero.
  if (length <= 0) {
    return 1;
  }
  const float n = time / length;
  switch (resolved) {
    case WrapMode::Loop:
      // Using floor keeps backward play in range too: -0.25 becomes 0.75.
      return n - std::floor(n);
    case WrapMode::PingPong: {
      // One full cycle is 2 long: 1.25 is on the way back and gives 0.75, while 2.25 gives 0.25.
      const float phase = std::fmod(std::fabs(n), 2.0f);
      return phase <= 1 ? phase : 2 - phase;
    }
    default:
      return std::clamp(n, 0.0f, 1.0f);
  }
}

}  // namespace rl
