#pragma once

#include <cstdint>

namespace rl {

/// The clocks of one frame. Game time is scaled by `timeScale`; real time is not.
struct Time {
  /// Seconds of game time this frame (real delta × time scale); the physics step while
  /// fixed updates run.
  float deltaTime = 0;
  /// Seconds of real time this frame.
  float unscaledDeltaTime = 0;
  /// 1 normal speed, 0 paused; bullet time lowers it.
  float timeScale = 1;
  /// Length of one physics step in game seconds. Usually 0.02.
  float fixedDeltaTime = 0.02f;
  /// Game time cannot jump more than this per frame (caps physics catch-up).
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Game seconds since start.
  double time = 0;
  /// Real seconds since start.
  double realtimeSinceStartup = 0;
  /// Game seconds since the active scene finished loading.
  double timeSinceLevelLoad = 0;
  /// Low-pass filtered deltaTime.
  float smoothDeltaTime = 0;
  /// Frames run so far.
  uint64_t frameCount = 0;
  /// True while fixed updates and the physics step run.
  bool inFixedStep = false;
  /// How far game time has gone into the next physics step after this frame's steps,
  /// 0..1: bodies moved only on physics steps are drawn blended by it between their last
  /// two poses, so they glide at frame rates that are not a multiple of the step rate.
  float fixedStepFraction = 0;
};

}  // namespace rl
