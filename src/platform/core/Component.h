#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Value.h"

namespace rl {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;

namespace detail {
class EngineCore;
}  // namespace detail

template <class T>
const ComponentType& componentType();

/// A behaviour attached to a scene object. The engine calls the hooks below:
/// awake and onEnable when the object comes to life active; start once, before the first
/// update, while enabled; update / fixedUpdate / lateUpdate while enabled on an active
/// object; onDisable and onDestroy on the way out.
///
/// A component type lists its designer fields once,
///   template <class V> void fields(V& v) { v("hitPoints", hitPoints); }
/// and its operations callable by name once,
///   template <class M> static void methods(M& m) { m("Die", &Health::Die); }
/// and is registered with the ComponentRegistry under its class name.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* component() const;

  // Timed sequences owned by this component; they end with it and stop when its object
  // is deactivated.
  uint64_t startSequence(Sequence sequence);
  void stopSequence(uint64_t id);
  void stopAllSequences();

  // Operations by name (see methods()).
  /// Runs the named operation after `delay` seconds of game time, then every `repeat`
  /// seconds when repeat > 0.
  void callLater(std::string_view method, float delay, float repeat = 0);
  void cancelCalls(std::string_view method);
  void cancelAllCalls();
  bool isCallPending(std::string_view method) const;
  /// Calls one of this component's named operations now. False when the name is not
  /// registered for this type or the arguments do not fit (logged).
  bool call(std::string_view method, Args args = {});

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}

  template <class V>
  void fields(V&) {}
  template <class M>
  static void methods(M&) {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class detail::EngineCore;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable is owed
  bool startQueued_ = false;
  /// Place in the engine's list of each per-frame hook it runs (fixed, update, late).
  size_t hookIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace rl
