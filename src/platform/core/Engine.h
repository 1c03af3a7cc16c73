#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/EngineService.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace rl {

class SceneManager;
class TemplateStore;

struct EngineConfig {
  /// Folder holding scenes/, templates/ and resources/.
  std::filesystem::path dataRoot = "data";
  uint64_t seed = 1;
};

/// The running world: owns every scene object, runs the frame loop and the component
/// lifecycle, and holds the clocks, the random source, the services and the scenes.
///
/// One frame: input → physics steps (fixed updates, simulation, contact events) →
/// updates → timed sequences → delayed calls → tweens → late updates → deferred destroys
/// → pending scene change.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const std::filesystem::path& dataRoot() const { return config_.dataRoot; }
  ComponentRegistry& registry() { return registry_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SequenceScheduler& sequences() { return sequences_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateStore& templates() { return *templates_; }

  // ---- objects ----
  /// A new active top-level object (or child of `parent`), alive at once.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// Copies an object tree (a template or a live object) and brings the copy to life.
  /// References inside the tree point at the copy; references outside keep their target.
  SceneObject* spawn(const SceneObject& original, const Vec3& position, const Quat& rotation,
                     SceneObject* parent = nullptr);
  SceneObject* spawn(const SceneObject& original, SceneObject* parent = nullptr);
  /// Destroys at the end of the frame, or after `delay` seconds of game time.
  void destroy(SceneObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);

  /// "/A/B" is a path from the top; a plain name finds the first active object so named.
  SceneObject* find(std::string_view nameOrPath) const;
  std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const;
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const;
  const std::vector<SceneObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // ---- frame ----
  /// Runs one frame of `realDelta` seconds of real time.
  void frame(float realDelta = 1.0f / 60.0f);
  void runFrames(int count, float realDelta = 1.0f / 60.0f);
  bool inFrame() const { return inFrame_; }
  /// The game asks to end (the back key pressed twice). The frame loop that drives the
  /// engine (the window front end, the headless demo) stops after the current frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- operations by name ----
  /// Calls the named operation on every component of `target` that has it. Returns how
  /// many received it; a name no type registers is logged.
  int send(SceneObject& target, std::string_view method, const Value& arg = {});
  /// As send, on the target and then each object above it.
  int sendUpwards(SceneObject& target, std::string_view method, const Value& arg = {});

  // ---- services ----
  template <class S, class... A>
  S& addService(A&&... args);
  template <class S>
  S* service() const;
  const std::vector<EngineService*>& services() const { return serviceOrder_; }

  // ---- used by the loader, objects and components ----
  /// Takes staged objects (parents before children) into the world and brings them to life.
  void adopt(std::vector<std::unique_ptr<SceneObject>> objects);
  /// Destroys every top-level object not kept across scenes, at once.
  void destroySceneObjects();
  void onActivityMaybeChanged(SceneObject& object);
  /// After re-parenting: the object may have become a root or stopped being one.
  void onParentChanged(SceneObject& object);
  void onComponentEnabledChanged(Component& component);
  void attachComponent(SceneObject& object, std::unique_ptr<Component> component);

 private:
  friend class SceneObject;
  /// Components of live objects that run one per-frame hook, in the order they were made;
  /// an entry is nulled when its component goes and the list is compacted between frames.
  struct HookList {
    std::vector<Component*> items;
    bool hasHoles = false;
  };
  enum Hook { kFixedHook = 0, kUpdateHook = 1, kLateHook = 2 };

  void runPhysicsSteps();
  void runPendingStarts();
  void runUpdates();
  void runLateUpdates();
  void runDeferredDestroys();
  class LifecycleWalk;
  void bringToLife(SceneObject& root);
  void refreshActivity(SceneObject& object, bool parentActive);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void registerLive(Component& c);
  void unregisterLive(Component& c);
  template <class Call>
  void runHook(Hook hook, Call call);
  void destroyNow(SceneObject& object);
  /// destroyNow without taking the object off the list of roots.
  void destroyTreeNow(SceneObject& object);
  /// Destroys top-level objects already taken off the list of roots, in their order.
  void destroyTakenRoots(const std::vector<SceneObject*>& doomed);
  void destroyComponentNow(Component& c);
  void removeFromStore(SceneObject& object);
  void compactLive();

  EngineConfig config_;
  Time time_;
  Random random_;
  ComponentRegistry registry_;
  SequenceScheduler sequences_;
  DelayedCalls delayedCalls_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TemplateStore> templates_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  HookList hooks_[3];
  std::vector<Ref<Component>> pendingStart_;  // weak: a component may die before its start

  struct TimedDestroy {
    Ref<Object> target;
    double at;
  };
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;

  double physicsAccumulator_ = 0;
  bool inFrame_ = false;
  /// Above 0 while the engine walks objects it brings to life or switches on and off; a
  /// destroy asked for outside a frame (an awake that removes its own object) waits for
  /// the outermost walk to end, so the walk never meets a freed object.
  int lifecycleWalks_ = 0;
  bool quitRequested_ = false;
  bool destroyingAll_ = false;

  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
};

template <class T>
T* Engine::findComponent() const {
  for (SceneObject* root : roots_) {
    if (T* t = root->componentInChildren<T>(false))
      return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* root : roots_) {
    for (T* t : root->componentsInChildren<T>(includeInactive))
      out.push_back(t);
  }
  return out;
}

template <class S, class... A>
S& Engine::addService(A&&... args) {
  auto service = std::make_unique<S>(std::forward<A>(args)...);
  S& ref = *service;
  serviceOrder_.push_back(service.get());
  services_[std::type_index(typeid(S))] = std::move(service);
  return ref;
}

template <class S>
S* Engine::service() const {
  auto it = services_.find(std::type_index(typeid(S)));
  return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
}

}  // namespace rl
