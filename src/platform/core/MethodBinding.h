#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace rl {

class SceneObject;

/// An operation of a component on a target object, bound by name in scene data:
/// {"target": "/GP_Manager", "component": "GP_manager", "method": "Pause", "args": [1]}.
/// The loader checks that the target has the component and the component the method.
/// The object itself answers as component "SceneObject" with the one operation
/// "SetActive" (a switch), so a button can show or hide a panel without code.
struct MethodBinding {
  static constexpr const char* kObjectItself = "SceneObject";
  static constexpr const char* kSetActive = "SetActive";

  Ref<SceneObject> target;
  std::string component;
  std::string method;
  std::vector<Value> args;

  template <class V>
  void fields(V& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("args", args);
  }

  /// Calls the operation with the bound arguments, or with `extra` appended when the
  /// binding has none (a slider passes its value, a toggle its state). A vanished
  /// target is a logged no-op.
  bool invoke(const Value& extra = {}) const;

  bool targetsObjectItself() const { return component == kObjectItself; }
};

}  // namespace rl
