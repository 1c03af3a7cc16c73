/*
 * Plays named clips by keeping two lists in step: states_, which callers see and change, and
 * runs_, which holds the clip file and binding behind each state. Play, CrossFade and Stop just
 * set times, weights and fade rates; nothing moves until advance steps time and weight, and sample
 * then feeds the results to pose_ layer by layer. advance must come before sample in a frame,
 * because a clip that ends in advance leaves its last pose in runs_ for sample to use up. The
 * lists are built on awake or on the first lookup, whichever comes first.
 */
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
  // The flag is set once a service was found, so an enable without one tries again next time, and
  // a repeated enable does not add the player twice.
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
  // registered_ makes this a no-op after an earlier disable.
  onDisable();
}

void Animation::build() {
  // Entries of states_ are handed out as pointers, so the list is filled once and not resized
  // afterwards; later edits to clips have no effect on it.
  if (built_) {
    return;
  }
  built_ = true;
  states_.clear();
  states_.reserve(clips.size());
  runs_.assign(clips.size(), ClipRun{});
  auto* system = engine().service<AnimationSystem>();
  for (size_t i = 0; i < clips.size(); ++i) {
    const AnimationClipInfo& c = clips[i];
    AnimationState s;
    s.name = c.name;
    s.length = c.length;
    s.wrapMode = c.wrapMode;
    if (!c.file.empty() && system != nullptr) {
      runs_[i].clip = system->clips().get(c.file);
      if (const AnimationClip* clip = runs_[i].clip.get()) {
        // The file's length overrides the designer's, while its wrap mode fills in just when the
        // designer left Default.
        s.length = clip->length;
        if (s.wrapMode == WrapMode::Default) {
          s.wrapMode = clip->wrapMode;
        }
      }
    }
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
  // A clip still running, even one fading out, keeps its time and jumps to full weight.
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
  // Weight change per second: a fade of 0.25 s gives rate 4, so a 0.1 s frame moves a weight from
  // 1 to 0.6. A clip that starts at weight 0.5 is out in half the time.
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
  // insert reports true for a name's first miss, which limits the warning to one per name on this
  // player.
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
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].enabled) {
      advanceState(states_[i], runs_[i], deltaTime);
    }
  }
}

void Animation::sample() {
  // Binds each clip on its first play, and finds the lowest layer that has one playing.
  bool any = false;
  int layer = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    ClipRun& r = runs_[i];
    if (!r.clip || (!states_[i].enabled && !r.ending)) {
      continue;
    }
    if (r.binding < 0) {
      r.binding = pose_.bind(object(), r.clip, kTypeName);
    }
    layer = any ? std::min(layer, states_[i].layer) : states_[i].layer;
    any = true;
  }
  if (!any) {
    return;
  }
  pose_.begin();
  // Each pass adds one layer and looks for the nearest number above it: layers 0, 5 and 2 are
  // handled as 0, 2, 5.
  while (true) {
    bool higher = false;
    int next = 0;
    for (size_t i = 0; i < states_.size(); ++i) {
      const AnimationState& s = states_[i];
      ClipRun& r = runs_[i];
      if (!r.clip || (!s.enabled && !r.ending)) {
        continue;
      }
      if (s.layer == layer) {
        if (s.enabled) {
          pose_.add(r.binding, s.normalizedTime(resolvedWrapMode(s)) * r.clip->length, s.weight);
        } else {
          pose_.add(r.binding, r.endTime, r.endWeight);
          r.ending = false;
        }
      } else if (s.layer > layer && (!higher || s.layer < next)) {
        next = s.layer;
        higher = true;
      }
    }
    pose_.endLayer(1);
    if (!higher) {
      break;
    }
    layer = next;
  }
  pose_.apply();
}

void Animation::advanceState(AnimationState& s, ClipRun& run, float deltaTime) {
  // Fade towards the target weight; a clip faded out stops.
  if (s.fadeRate > 0) {
    const float step = s.fadeRate * deltaTime;
    s.weight = s.weight < s.targetWeight ? std::min(s.weight + step, s.targetWeight)
                                         : std::max(s.weight - step, s.targetWeight);
    if (s.weight == s.targetWeight) {
      s.fadeRate = 0;
    }
    // A state faded to zero stops without an ending pose, so sample leaves it out this frame.
    if (s.weight <= 0 && s.targetWeight <= 0) {
      stopState(s);
      return;
    }
  }
  s.time += deltaTime * s.speed;
  // A clip that plays once ends at either end (speed may be negative) and rewinds.
  if (resolvedWrapMode(s) == WrapMode::Once && (s.time >= s.length || s.time < 0)) {
    // Its pose stays on the key it ended on.
    run.ending = true;
    // Taken before stopState clears time and weight. With length 1, a step from 0.95 by 0.1 gives
    // 1.05, which ends on 1; playing backwards ends on 0.
    run.endTime = s.time < 0 || !run.clip ? 0 : run.clip->length;
    run.endWeight = s.weight;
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
