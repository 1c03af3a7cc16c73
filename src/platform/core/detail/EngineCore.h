#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/detail/FrameHooks.h"

namespace rl {

class Component;
class Engine;
class SceneObject;

namespace detail {

/// The engine's own bookkeeping, behind `Engine`'s public face: the store of live objects
/// and the list of top-level ones, the per-frame hook lists, the components waiting for
/// their first start, the destroys waiting for the end of the frame (or for their time),
/// and the walks that bring objects to life or switch them on and off.
///
/// Only the engine core uses it: `Engine` itself, and `SceneObject`, `Component` and
/// `SceneManager` for the changes they report. Components go through `Engine`.
class EngineCore {
 public:
  explicit EngineCore(Engine& engine);
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  // ---- what the core's own files report ----
  /// Takes staged objects (parents before children) into the world and brings them to life.
  void adopt(std::vector<std::unique_ptr<SceneObject>> objects);
  /// Destroys every top-level object not kept across scenes, at once.
  void destroySceneObjects();
  void onActivityMaybeChanged(SceneObject& object);
  /// After re-parenting: the object may have become a root or stopped being one.
  void onParentChanged(SceneObject& object);
  void onComponentEnabledChanged(Component& component);
  void attachComponent(SceneObject& object, std::unique_ptr<Component> component);

  // ---- for Engine ----
  const std::vector<SceneObject*>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  void destroy(SceneObject& object, float delay);
  void destroy(Component& component, float delay);

  bool inFrame() const { return inFrame_; }
  void setInFrame(bool inFrame) { inFrame_ = inFrame; }
  void runPhysicsSteps();
  void runPendingStarts();
  void runUpdates();
  void runLateUpdates();
  void runDeferredDestroys();
  /// Drops the entries of components that went during the frame from the hook lists.
  void compactHooks();

  /// Engine shutdown: destroys every top-level object (none comes to life from here on),
  /// then frees whatever is left.
  void destroyAll();
  void freeObjects();

 private:
  /// Marks a walk over objects coming to life (or switched on or off); the destroys asked
  /// for during it outside a frame are carried out when the outermost walk ends.
  class LifecycleWalk {
   public:
    explicit LifecycleWalk(EngineCore& core);
    ~LifecycleWalk();
    LifecycleWalk(const LifecycleWalk&) = delete;
    LifecycleWalk& operator=(const LifecycleWalk&) = delete;

   private:
    EngineCore& core_;
  };

  struct TimedDestroy {
    Ref<Object> target;
    double at;
  };

  void bringToLife(SceneObject& top);
  void refreshActivity(SceneObject& object, bool parentActive);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void registerLive(Component& c);
  void unregisterLive(Component& c);
  template <class Call>
  void runHook(FrameHook hook, Call call);
  void destroyNow(SceneObject& object);
  /// destroyNow without taking the object off the list of roots.
  void destroyTreeNow(SceneObject& object);
  /// Destroys top-level objects already taken off the list of roots, in their order.
  void destroyTakenRoots(const std::vector<SceneObject*>& doomed);
  void destroyComponentNow(Component& c);
  void removeFromStore(SceneObject& object);

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  HookList hooks_[kFrameHookCount];
  std::vector<Ref<Component>> pendingStart_;  // weak: a component may die before its start

  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;

  double physicsAccumulator_ = 0;
  bool inFrame_ = false;
  /// Above 0 while the engine walks objects it brings to life or switches on and off; a
  /// destroy asked for outside a frame (an awake that removes its own object) waits for
  /// the outermost walk to end, so the walk never meets a freed object.
  int lifecycleWalks_ = 0;
  bool destroyingAll_ = false;
};

/// The bookkeeping of `engine`, for the engine core's own files.
EngineCore& coreOf(Engine& engine);

}  // namespace detail
}  // namespace rl
