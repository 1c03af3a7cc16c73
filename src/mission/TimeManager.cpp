/*
 * Slows engine time by setting the time scale and the physics step together.
 */
#include "mission/TimeManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

/// The physics step at full speed.
constexpr float kFullSpeedStep = 0.02f;

}  // namespace

void TimeManager::DoSlowmotion() {
  // The negated form also rejects NaN.
  if (!(slowdownFactor > 0 && slowdownFactor <= 1)) {
    Log::warning(
        "TimeManager on {}: slowdownFactor {} is not a slowing of time (above 0, at "
        "most 1); time goes on as it was",
        object().name(), slowdownFactor);
    return;
  }
  Time& time = engine().time();
  time.timeScale = slowdownFactor;
  // Scaled from the constant, so repeated calls do not compound: 0.05 gives 0.001 s.
  time.fixedDeltaTime = time.timeScale * kFullSpeedStep;
}

}  // namespace rl
