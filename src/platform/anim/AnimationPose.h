#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"

namespace rl {

class Component;
class Renderer;
class SceneObject;

/// The pose an Animation or Animator writes to the objects below it each frame: the
/// clips' curves bound once to their targets (weak references, so a target destroyed
/// since simply stops being written), then per frame the playing clips sampled and blended
/// layer by layer. Only properties some playing clip animates are written; the rest are
/// left to game code. Sampling allocates nothing once a clip is bound.
///
/// Per frame: begin(); for each layer from the bottom, add() every playing clip of the
/// layer with its weight, then endLayer(layer weight); finally apply().
class AnimationPose {
 public:
  /// Binds the clip's curves to the objects below `root` (paths relative to it). A path
  /// not found or a property the target lacks is one log line naming `who`, the object,
  /// the clip's file and the curve; the other curves still play. Returns the index add()
  /// takes.
  int bind(SceneObject& root, std::shared_ptr<const AnimationClip> clip, std::string_view who);

  void begin();
  /// Adds the clip bound as `binding`, sampled at `time` seconds, to the current layer.
  void add(int binding, float time, float weight);
  /// Blends the clips added since the last endLayer into the pose below: within the layer
  /// by their weights (normalised when they add up past 1), over the layers below by
  /// the layer's summed weight (at most 1) times `layerWeight`.
  void endLayer(float layerWeight);
  /// Writes every property some clip animated this frame.
  void apply();

  size_t channelCount() const { return channels_.size(); }

 private:
  struct Channel {
    ClipProperty property = ClipProperty::LocalPosition;
    Ref<SceneObject> object;   // transform properties
    Ref<Component> component;  // the renderer or the component owning `field`
    Renderer* renderer = nullptr;
    float* field = nullptr;
    const void* key = nullptr;  // what the channel writes, to share it between clips
    Vec4 rest{0, 0, 0, 0};      // the value when first bound: what a partial weight blends from
    Vec4 value{0, 0, 0, 0};
    Vec4 layerSum{0, 0, 0, 0};
    float layerWeight = 0;
    bool touched = false;
  };
  struct Binding {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> channelOfCurve;  // -1: the curve has no target
  };

  int channelFor(ClipProperty property, SceneObject& object, Component* component, float* field);
  static Vec4 read(Channel& c);
  static void write(Channel& c, const Vec4& v);

  std::vector<Channel> channels_;
  std::vector<Binding> bindings_;
  std::vector<int> inLayer_;  // channels added to since the last endLayer
};

}  // namespace rl
