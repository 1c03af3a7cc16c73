#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodecs.h"

namespace rl {

/// A switch an animator transition waits for: the bool parameter must have this value.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;

  template <class V>
  void fields(V& v) {
    v("parameter", parameter);
    v("value", value);
  }
};

/// A way out of a state: taken when every condition holds and, when exitTime is 0 or
/// more, the state has played that far (normalised time; 1 = its end).
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1;

  template <class V>
  void fields(V& v) {
    v("to", to);
    v("conditions", conditions);
    v("exitTime", exitTime);
  }
};

/// A named motion of a layer: how long it lasts and whether it repeats.
struct AnimatorState {
  std::string name;
  /// Seconds at speed 1 (a clip file's own length replaces it).
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  /// The clip file the state plays (data/resources/Animations/NAME.json); empty for a
  /// state that only keeps time.
  std::string file;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("length", length);
    v("loop", loop);
    v("speed", speed);
    v("transitions", transitions);
    v("file", file);
  }
};

/// One layer of states; layers above the first blend over it by their weight.
struct AnimatorLayer {
  std::string name;
  float weight = 0;
  /// The state the layer enters first; the first state when empty.
  std::string defaultState;
  std::vector<AnimatorState> states;
  /// Transitions checked from whatever state the layer is in, before the state's own.
  std::vector<AnimatorTransition> anyState;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("weight", weight);
    v("defaultState", defaultState);
    v("states", states);
    v("anyState", anyState);
  }
};

/// A bool parameter with its starting value.
struct AnimatorParameter {
  std::string name;
  bool value = false;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

/// A state machine description, shared by every animator that names it. Stored as
/// data/resources/Animators/NAME.json:
///   {"parameters": [{"name": "Run"}],
///    "layers": [{"name": "Base", "defaultState": "Idle",
///                "states": [{"name": "Idle", "length": 2, "loop": true,
///                            "transitions": [{"to": "Run", "conditions":
///                                             [{"parameter": "Run", "value": true}]}]}]}]}
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  template <class V>
  void fields(V& v) {
    v("parameters", parameters);
    v("layers", layers);
  }
};

/// Controllers by name, read from the animator resource folder on first use.
class AnimatorControllers {
 public:
  explicit AnimatorControllers(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// The named controller, or null (logged once) when it is missing or bad.
  std::shared_ptr<const AnimatorController> get(std::string_view name);
  /// Defines a controller from JSON text (tests, tools). False (logged) on bad data.
  bool define(std::string_view name, std::string_view jsonText);

 private:
  std::shared_ptr<const AnimatorController> parse(std::string_view name, const Json& j,
                                                  const std::string& label);

  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded_;
};

}  // namespace rl
