#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace rl {

/// What a layer of an animator is playing now.
struct AnimatorStateInfo {
  std::string name;
  /// Played fraction: 0 at the start, 1 at the end; a looping state keeps counting
  /// (2.25 is a quarter into its third round). A non-looping state stops at 1.
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// A state machine animator: named states on layers, bool parameters that drive the
/// transitions, layer weights. States advance on game time after the updates of each
/// frame; a state that names a clip file then moves the objects below this one, each layer
/// over the ones below by its weight (see AnimationPose).
///
/// The machine comes from `controller` (data/resources/Animators/NAME.json) or, when
/// `layers` is set in the scene, from the component's own fields.
class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  // ---- designer fields ----
  std::string controller;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  /// Playback speed of every layer.
  float speed = 1;

  template <class V>
  void fields(V& v) {
    v("controller", controller);
    v("parameters", parameters);
    v("layers", layers);
    v("speed", speed);
  }
  template <class M>
  static void methods(M& m) {
    m("Play", &Animator::PlayByName);
  }

  // ---- parameters ----
  void SetBool(const std::string& name, bool value);
  /// False for a parameter the machine does not have (logged once).
  bool GetBool(const std::string& name) const;

  // ---- states ----
  /// Enters the named state at once, at `normalizedTime`. Layer -1: the first layer that
  /// has such a state. An unknown state is logged once and changes nothing.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  void PlayByName(std::string stateName) { Play(stateName); }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// Name of the state the layer is in; empty for a layer that does not exist.
  const std::string& currentStateName(int layer = 0) const;
  bool IsName(std::string_view stateName, int layer = 0) const {
    return currentStateName(layer) == stateName;
  }
  float normalizedTime(int layer = 0) const {
    return GetCurrentAnimatorStateInfo(layer).normalizedTime;
  }

  // ---- layers ----
  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// 0..1; the first layer always weighs 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  /// Moves every layer on by `deltaTime` seconds of game time and takes the transitions
  /// whose conditions hold (called by the animation service after the updates).
  void advance(float deltaTime);
  /// Writes the pose of each layer's current state to the objects (called by the
  /// animation service after advance).
  void sample();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // The clip file of a state and its binding in pose_ (-1 until first sampled).
  struct StateClip {
    std::shared_ptr<const AnimationClip> clip;
    int binding = -1;
  };
  struct LayerRun {
    const AnimatorLayer* def = nullptr;
    int state = -1;
    float time = 0;  // seconds in the current state
    float weight = 0;
    std::vector<StateClip> clips;  // one per state of the layer
  };

  void build();
  /// The state's length: its clip's when it plays one.
  float stateLength(const LayerRun& layer, int state) const;
  void enterState(LayerRun& layer, int state, float normalizedTime);
  bool conditionsHold(const AnimatorTransition& t, const LayerRun& layer) const;
  bool takeTransition(LayerRun& layer, const std::vector<AnimatorTransition>& transitions);
  static int findState(const AnimatorLayer& layer, std::string_view name);
  void reportOnce(const std::string& what) const;

  std::shared_ptr<const AnimatorController> machine_;
  std::vector<LayerRun> layers_;
  AnimationPose pose_;
  std::map<std::string, bool, std::less<>> bools_;
  mutable std::set<std::string, std::less<>> reported_;
  bool built_ = false;
  bool registered_ = false;
};

}  // namespace rl
