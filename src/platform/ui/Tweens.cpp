#include "platform/ui/Tweens.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {
namespace {

// Frame deltas add up in floating point; a tween whose time is within this of its
// duration has ended (60 steps of 1/60 s end a 1 s tween on the 60th).
constexpr double kEndTolerance = 1e-6;

}  // namespace

TweenId Tweens::valueTo(SceneObject& target, ValueTween tween) {
  // A misspelt operation is named once here, not by every step's message.
  for (std::string* name : {&tween.onUpdate, &tween.onComplete}) {
    if (!name->empty() && !engine_.registry().anyHasMethod(*name)) {
      Log::warning("tween on {}: no component type has an operation named \"{}\"", target.path(),
                   *name);
      name->clear();
    }
  }
  Running running;
  running.id = nextId_++;
  running.target = Ref<SceneObject>(&target);
  running.tween = std::move(tween);
  const TweenId id = running.id;
  (inPhase_ ? madeDuringPhase_ : running_).push_back(std::move(running));
  return id;
}

TweenId Tweens::valueTo(SceneObject& target, float from, float to, float duration,
                        std::string onUpdate, std::string onComplete, Easing easing) {
  ValueTween tween;
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.easing = easing;
  tween.onUpdate = std::move(onUpdate);
  tween.onComplete = std::move(onComplete);
  return valueTo(target, std::move(tween));
}

void Tweens::stop(const SceneObject& target) {
  for (auto* list : {&running_, &madeDuringPhase_}) {
    for (Running& r : *list) {
      if (r.target.get() == &target) {
        r.finished = true;
      }
    }
  }
}

void Tweens::stop(TweenId id) {
  for (auto* list : {&running_, &madeDuringPhase_}) {
    for (Running& r : *list) {
      if (r.id == id) {
        r.finished = true;
      }
    }
  }
}

bool Tweens::isRunning(TweenId id) const {
  for (const auto* list : {&running_, &madeDuringPhase_}) {
    for (const Running& r : *list) {
      if (r.id == id) {
        return !r.finished && r.target.get() != nullptr;
      }
    }
  }
  return false;
}

int Tweens::countOf(const SceneObject& target) const {
  int n = 0;
  for (const auto* list : {&running_, &madeDuringPhase_}) {
    for (const Running& r : *list) {
      if (!r.finished && r.target.get() == &target) {
        ++n;
      }
    }
  }
  return n;
}

size_t Tweens::size() const {
  size_t n = 0;
  for (const auto* list : {&running_, &madeDuringPhase_}) {
    for (const Running& r : *list) {
      if (!r.finished && r.target.get() != nullptr) {
        ++n;
      }
    }
  }
  return n;
}

void Tweens::onTweens(Engine& engine) {
  // Step every tween made before this phase. Callbacks may start or stop tweens: new
  // ones wait in their own list, stopped ones are only marked, so the list stays put.
  inPhase_ = true;
  const float delta = engine.time().deltaTime;
  const float realDelta = engine.time().unscaledDeltaTime;
  for (size_t i = 0; i < running_.size(); ++i) {
    step(running_[i], delta, realDelta);
  }
  inPhase_ = false;

  // Drop the ended ones; tweens made during the phase take their first step next frame.
  std::erase_if(running_, [](const Running& r) { return r.finished; });
  for (Running& r : madeDuringPhase_) {
    if (!r.finished) {
      running_.push_back(std::move(r));
    }
  }
  madeDuringPhase_.clear();
}

void Tweens::step(Running& running, float delta, float realDelta) {
  if (running.finished) {
    return;
  }
  SceneObject* target = running.target.get();
  if (target == nullptr) {
    running.finished = true;
    return;
  }
  if (!target->activeInHierarchy()) {
    return;
  }

  // Advance the clock; the first step stays at the start.
  const ValueTween& tween = running.tween;
  if (running.started) {
    running.elapsed += tween.ignoreTimeScale ? realDelta : delta;
  }
  running.started = true;
  // A duration that is not a positive number ends at once.
  const bool ends = !(tween.duration > 0) || running.elapsed + kEndTolerance >= tween.duration;
  const float progress = ends ? 1.0f : static_cast<float>(running.elapsed / tween.duration);
  const float value =
      ends ? tween.to : tween.from + (tween.to - tween.from) * ease(tween.easing, progress);

  // Report the value, then the end (unless an update cancelled it). Marked finished
  // first, so that a completion which stops this object's tweens or starts a new one
  // finds nothing half done.
  if (!tween.onUpdate.empty()) {
    engine_.send(*target, tween.onUpdate, value);
  }
  if (tween.update) {
    tween.update(value);
  }
  if (!ends || running.finished) {
    return;
  }
  running.finished = true;
  if (!tween.onComplete.empty() && running.target.get() != nullptr) {
    engine_.send(*target, tween.onComplete);
  }
  if (tween.complete) {
    tween.complete();
  }
}

}  // namespace rl
