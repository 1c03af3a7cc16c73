#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/ui/Easing.h"

namespace rl {

class SceneObject;

/// One value driven from `from` to `to` over `duration` seconds. Each step reports the
/// value to the named operation `onUpdate` of the target object's components and/or to
/// `update`; the end is reported once, to `onComplete` and/or `complete`.
struct ValueTween {
  float from = 0;
  float to = 1;
  /// Seconds; 0 or less reports the end value and completes in the first step.
  float duration = 1;
  Easing easing = Easing::Linear;
  /// Runs on real time, so it keeps going while the game is paused (time scale 0).
  bool ignoreTimeScale = false;
  std::string onUpdate;
  std::string onComplete;
  std::function<void(float)> update;
  std::function<void()> complete;
};

using TweenId = uint64_t;

/// The tween service: advances every running tween once per frame, in the tween phase.
///
/// A tween takes its first step in the tween phase of the frame it was made in (reporting
/// its start value), or in the next frame when made during the tween phase itself (from
/// another tween's callback). It ends on the step at which its time has run out,
/// reporting exactly `to`. A tween of an object that is inactive waits; one whose object
/// has been destroyed is dropped without a word.
class Tweens : public EngineService {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  /// Starts a tween of `target`. An operation name that no component type has is logged
  /// once and left out.
  TweenId valueTo(SceneObject& target, ValueTween tween);
  /// The common case: report each value to the operation `onUpdate` of the target's
  /// components and the end to `onComplete` (none when empty).
  TweenId valueTo(SceneObject& target, float from, float to, float duration, std::string onUpdate,
                  std::string onComplete = {}, Easing easing = Easing::Linear);
  /// Cancels every tween of `target`; no completion is reported.
  void stop(const SceneObject& target);
  void stop(TweenId id);
  bool isRunning(TweenId id) const;
  /// Running tweens of `target`.
  int countOf(const SceneObject& target) const;
  size_t size() const;

  void onTweens(Engine& engine) override;

 private:
  struct Running {
    TweenId id = 0;
    Ref<SceneObject> target;
    ValueTween tween;
    double elapsed = 0;
    bool started = false;
    bool finished = false;  // completed, cancelled, or its object is gone
  };

  void step(Running& running, float delta, float realDelta);

  Engine& engine_;
  std::vector<Running> running_;
  std::vector<Running> madeDuringPhase_;
  TweenId nextId_ = 1;
  bool inPhase_ = false;
};

}  // namespace rl
