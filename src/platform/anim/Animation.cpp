#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {

void Animation::awake() {
  build();
}

void Animation::onEnable() {
  if (!registered_) {
    if (auto* system = engine().service<AnimationSystem>()) {
      system->addAnimation(*this);
      registered_ = true;
    }
  }
  if (playAutomatically && !clip.empty()) {
    Play();
  }
}

void Animation::onDisable() {
  // A disabled player holds its clips where they are.
  if (!registered_) {
    return;
  }
  if (auto* system = engine().service<AnimationSystem>()) {
    system->removeAnimation(*this);
  }
  registered_ = false;
}

void Animation::onDestroy() {
  onDisable();
}

void Animation::build() {
  if (built_) {
    return;
  }
  built_ = true;
  states_.clear();
  states_.reserve(clips.size());
  for (const AnimationClipInfo& c : clips) {
    AnimationState s;
    s.name = c.name;
    s.length = c.length;
    s.wrapMode = c.wrapMode;
    states_.push_back(std::move(s));
  }
}

bool Animation::Play() {
  return !clip.empty() && Play(clip);
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = state(name);
  if (target == nullptr) {
    return false;
  }
  for (AnimationState& s : states_) {
    if (&s != target && s.layer == target->layer) {
      stopState(s);
    }
  }
  if (!target->enabled) {
    target->time = 0;
  }
  target->enabled = true;
  target->weight = 1;
  target->targetWeight = 1;
  target->fadeRate = 0;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  AnimationState* target = state(name);
  if (target == nullptr) {
    return;
  }
  const float rate = 1.0f / fadeLength;
  for (AnimationState& s : states_) {
    if (&s == target || s.layer != target->layer || !s.enabled) {
      continue;
    }
    s.targetWeight = 0;
    s.fadeRate = rate;
  }
  if (!target->enabled) {
    target->time = 0;
    target->weight = 0;
  }
  target->enabled = true;
  target->targetWeight = 1;
  target->fadeRate = rate;
}

void Animation::Stop() {
  for (AnimationState& s : states_) {
    stopState(s);
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    stopState(*s);
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const AnimationState& s : states_) {
    if (s.name == name) {
      return s.enabled;
    }
  }
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.enabled; });
}

AnimationState* Animation::state(std::string_view name) {
  if (AnimationState* s = find(name)) {
    return s;
  }
  if (reported_.insert(std::string(name)).second) {
    Log::warning("Animation on {}: no clip \"{}\"", object().path(), name);
  }
  return nullptr;
}

WrapMode Animation::resolvedWrapMode(const AnimationState& s) const {
  WrapMode mode = s.wrapMode != WrapMode::Default ? s.wrapMode : wrapMode;
  return mode == WrapMode::Default ? WrapMode::Once : mode;
}

float Animation::normalizedTime(std::string_view name) {
  const AnimationState* s = state(name);
  return s != nullptr ? s->normalizedTime(resolvedWrapMode(*s)) : 0.0f;
}

void Animation::advance(float deltaTime) {
  for (AnimationState& s : states_) {
    if (s.enabled) {
      advanceState(s, deltaTime);
    }
  }
}

void Animation::advanceState(AnimationState& s, float deltaTime) {
  // Fade towards the target weight; a clip faded out stops.
  if (s.fadeRate > 0) {
    const float step = s.fadeRate * deltaTime;
    s.weight = s.weight < s.targetWeight ? std::min(s.weight + step, s.targetWeight)
                                         : std::max(s.weight - step, s.targetWeight);
    if (s.weight == s.targetWeight) {
      s.fadeRate = 0;
    }
    if (s.weight <= 0 && s.targetWeight <= 0) {
      stopState(s);
      return;
    }
  }
  s.time += deltaTime * s.speed;
  // A clip that plays once ends at either end (speed may be negative) and rewinds.
  if (resolvedWrapMode(s) == WrapMode::Once && (s.time >= s.length || s.time < 0)) {
    stopState(s);
  }
}

AnimationState* Animation::find(std::string_view name) {
  build();
  for (AnimationState& s : states_) {
    if (s.name == name) {
      return &s;
    }
  }
  return nullptr;
}

void Animation::stopState(AnimationState& s) {
  s.enabled = false;
  s.time = 0;
  s.weight = 0;
  s.targetWeight = 0;
  s.fadeRate = 0;
}

}  // namespace rl
