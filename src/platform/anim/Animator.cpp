/*
 * Runs a layered state machine and poses objects from the clips of its current states. build()
 * sets up the machine once, from the component's own layers or a named controller, and gives each
 * layer a LayerRun that tracks its state, time, weight and clips. Each frame advance() moves the
 * times on and takes transitions based on the bools game code sets; sample() then feeds the
 * current clips through pose_, lowest layer first. Without a machine layers_ stays empty and both
 * do nothing.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {

namespace {
const std::string kNoState;
}

void Animator::awake() {
  build();
}

void Animator::onEnable() {
  // The flag keeps the component from being listed twice, which would advance it twice per frame.
  if (registered_) {
    return;
  }
  if (auto* system = engine().service<AnimationSystem>()) {
    system->addAnimator(*this);
    registered_ = true;
  }
}

void Animator::onDisable() {
  if (!registered_) {
    return;
  }
  if (auto* system = engine().service<AnimationSystem>()) {
    system->removeAnimator(*this);
  }
  registered_ = false;
}

// Takes the component off the service's list, which holds a plain pointer to it. If it was already
// disabled, registered_ is false and nothing happens.
void Animator::onDestroy() {
  onDisable();
}

void Animator::build() {
  if (built_) {
    return;
  }
  // Set before any work, so a build that finds no machine is not tried again. SetBool, Play and
  // SetLayerWeight also call build(), since game code may use them before awake().
  built_ = true;
  // The component's own layers win over a named controller.
  if (!layers.empty()) {
    // The machine gets copies, so changing layers or parameters after the build has no effect on
    // what plays.
    auto own = std::make_shared<AnimatorController>();
    own->parameters = parameters;
    own->layers = layers;
    machine_ = own;
  } else if (!controller.empty()) {
    if (auto* system = engine().service<AnimationSystem>()) {
      machine_ = system->controllers().get(controller);
    }
  }
  if (!machine_) {
    if (!controller.empty() || !layers.empty()) {
      return;
    }
    Log::warning("Animator on {}: no controller and no layers; it plays nothing", object().path());
    return;
  }
  for (const AnimatorParameter& p : machine_->parameters) {
    bools_[p.name] = p.value;
  }
  // Parameters named only by transitions exist too, starting false.
  for (const AnimatorLayer& layer : machine_->layers) {
    auto declare = [this](const std::vector<AnimatorTransition>& ts) {
      for (const AnimatorTransition& t : ts) {
        for (const AnimatorCondition& c : t.conditions) {
          // try_emplace leaves a declared parameter's starting value alone and only adds missing
          // names.
          bools_.try_emplace(c.parameter, false);
        }
      }
    };
    declare(layer.anyState);
    for (const AnimatorState& s : layer.states) {
      declare(s.transitions);
    }
  }
  layers_.clear();
  for (size_t i = 0; i < machine_->layers.size(); ++i) {
    const AnimatorLayer& def = machine_->layers[i];
    LayerRun run;
    // Points into machine_, which this component holds on to, so the definition outlives the run.
    run.def = &def;
    run.clips.resize(def.states.size());
    auto* system = engine().service<AnimationSystem>();
    for (size_t k = 0; k < def.states.size(); ++k) {
      // A state whose clip is not loaded keeps a null pointer; it still keeps time, using the
      // length from its own definition.
      if (!def.states[k].file.empty() && system != nullptr) {
        run.clips[k].clip = system->clips().get(def.states[k].file);
      }
    }
    // The first layer has nothing below it to blend over, so its weight in the data is ignored.
    run.weight = i == 0 ? 1.0f : std::clamp(def.weight, 0.0f, 1.0f);
    int first = def.defaultState.empty() ? 0 : findState(def, def.defaultState);
    if (first < 0) {
      Log::warning("Animator on {}: layer \"{}\" has no default state \"{}\"", object().path(),
                   def.name, def.defaultState);
      first = 0;
    }
    // Comes after the clips are loaded, because enterState() needs the state's length. A layer
    // without states stays at -1, which advance() and sample() skip.
    if (!def.states.empty()) {
      enterState(run, first, 0);
    }
    layers_.push_back(run);
  }
}

void Animator::SetBool(const std::string& name, bool value) {
  build();
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    reportOnce("parameter \"" + name + "\" does not exist");
    return;
  }
  it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    reportOnce("parameter \"" + name + "\" does not exist");
    return false;
  }
  return it->second;
}

// Unlike a transition, this restarts a state the layer is already in. With a negative layer the
// search goes from the lowest layer up and stops at the first match.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  build();
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) {
      continue;
    }
    LayerRun& run = layers_[i];
    const int state = findState(*run.def, stateName);
    if (state < 0) {
      continue;
    }
    enterState(run, state, normalizedTime);
    return;
  }
  reportOnce("no state \"" + stateName + "\"" +
             (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) {
    return info;
  }
  const LayerRun& run = layers_[layer];
  const AnimatorState& s = run.def->states[run.state];
  const float length = stateLength(run, run.state);
  info.name = s.name;
  info.length = length;
  info.loop = s.loop;
  // A state without length reads as fully played, in line with conditionsHold().
  const float n = length > 0 ? run.time / length : 1.0f;
  info.normalizedTime = s.loop ? n : std::min(n, 1.0f);
  return info;
}

const std::string& Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) {
    return kNoState;
  }
  const LayerRun& run = layers_[layer];
  return run.def->states[run.state].name;
}

void Animator::SetLayerWeight(int layer, float weight) {
  build();
  if (layer < 0 || layer >= layerCount()) {
    reportOnce("no layer " + std::to_string(layer));
    return;
  }
  // A request for layer 0 is ignored without a log line, which keeps its weight at 1.
  if (layer > 0) {
    layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
  }
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    return 0;
  }
  return layers_[layer].weight;
}

// A layer takes at most one transition per call, and the new state starts at 0. If a one-second
// state is left at 1.05, the extra 0.05 is not carried over.
void Animator::advance(float deltaTime) {
  for (LayerRun& run : layers_) {
    if (run.state < 0) {
      continue;
    }
    const AnimatorState& s = run.def->states[run.state];
    run.time += deltaTime * speed * s.speed;
    // Any-state transitions come first, as a death or an attack interrupts everything.
    if (!takeTransition(run, run.def->anyState)) {
      takeTransition(run, s.transitions);
    }
  }
}

void Animator::sample() {
  bool any = false;
  for (LayerRun& run : layers_) {
    if (run.state < 0 || !run.clips[run.state].clip) {
      continue;
    }
    StateClip& c = run.clips[run.state];
    // Binding waits until the state first plays, so the rest value of a new channel is whatever
    // the object holds at that moment. The stored index prevents binding the clip again each
    // frame.
    if (c.binding < 0) {
      c.binding = pose_.bind(object(), c.clip, kTypeName);
    }
    any = true;
  }
  // When no current state has a clip, the objects are left as they are.
  if (!any) {
    return;
  }
  pose_.begin();
  for (const LayerRun& run : layers_) {
    if (run.state < 0 || !run.clips[run.state].clip) {
      continue;
    }
    const StateClip& c = run.clips[run.state];
    const float length = c.clip->length;
    float t = run.time;
    if (run.def->states[run.state].loop) {
      // run.time is never wrapped itself, so that exit times can count rounds. With length 2, 5.5
      // seconds samples at 1.5, and -0.5 from backward play also samples at 1.5.
      t -= std::floor(t / length) * length;
    } else {
      t = std::clamp(t, 0.0f, length);
    }
    // Each layer plays one clip at full weight, so only run.weight decides the blend, and a change
    // of state cuts straight to the new clip.
    pose_.add(c.binding, t, 1);
    pose_.endLayer(run.weight);
  }
  pose_.apply();
}

float Animator::stateLength(const LayerRun& layer, int state) const {
  const StateClip& c = layer.clips[state];
  return c.clip ? c.clip->length : layer.def->states[state].length;
}

void Animator::enterState(LayerRun& layer, int state, float normalizedTime) {
  layer.state = state;
  // The argument is a fraction of the state: 0.5 in a state of 2 seconds starts at second 1.
  layer.time = normalizedTime * stateLength(layer, state);
}

// All conditions must match, and a parameter that isn't known fails the test. An exit time is a
// threshold, not a moment: with length 2 and exitTime 0.75 it holds from 1.5 seconds on, in later
// rounds of a loop too.
bool Animator::conditionsHold(const AnimatorTransition& t, const LayerRun& layer) const {
  for (const AnimatorCondition& c : t.conditions) {
    auto it = bools_.find(c.parameter);
    if (it == bools_.end() || it->second != c.value) {
      return false;
    }
  }
  if (t.exitTime >= 0 || t.conditions.empty()) {
    // A transition without conditions waits for the end of the state.
    const float length = stateLength(layer, layer.state);
    const float exitAt = t.exitTime >= 0 ? t.exitTime : 1.0f;
    const float n = length > 0 ? layer.time / length : 1.0f;
    if (n < exitAt) {
      return false;
    }
  }
  return true;
}

// List order is priority: the first transition that holds and leads to another known state wins.
// One that can't be used is passed over, so those after it still get their chance.
bool Animator::takeTransition(LayerRun& layer, const std::vector<AnimatorTransition>& transitions) {
  for (const AnimatorTransition& t : transitions) {
    if (!conditionsHold(t, layer)) {
      continue;
    }
    const int target = findState(*layer.def, t.to);
    if (target < 0) {
      reportOnce("transition to unknown state \"" + t.to + "\"");
      continue;
    }
    // Re-entering the state it is in would restart it every frame.
    if (target == layer.state) {
      continue;
    }
    enterState(layer, target, 0);
    return true;
  }
  return false;
}

// When names repeat within a layer, the earliest state is the one found.
int Animator::findState(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Animator::reportOnce(const std::string& what) const {
  // insert() reports true only for new text, so a problem met every frame is logged once per
  // component. The set is mutable so that const getters can report too.
  if (reported_.insert(what).second) {
    Log::warning("Animator on {}: {}", object().path(), what);
  }
}

}  // namespace rl
