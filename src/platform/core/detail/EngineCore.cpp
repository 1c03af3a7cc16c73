/*
 * Runs the life cycle of scene objects and components, and the hook passes of a frame. Staged
 * objects enter through adopt, which stores and registers the whole batch before any component
 * wakes; refreshActivity then carries the active state down the tree and calls awake, onEnable and
 * onDisable. First starts and destroys are queued as weak references and drained in rounds,
 * because the handlers they call may queue more. Hook lists are walked by index, so a leaving
 * component only blanks its slot, and compactHooks must wait until no pass is running.
 */
#include "platform/core/detail/EngineCore.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "platform/core/Engine.h"

namespace rl::detail {
namespace {
// Bounds the catch-up work of a slow frame: at a fixed step of 0.02 s, a frame of 1 s would ask
// for 50 steps but gets 8.
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

EngineCore::EngineCore(Engine& engine) : engine_(engine) {}

EngineCore::~EngineCore() = default;

EngineCore::LifecycleWalk::LifecycleWalk(EngineCore& core) : core_(core) {
  ++core_.lifecycleWalks_;
}

EngineCore::LifecycleWalk::~LifecycleWalk() {
  // Walks nest, since an awake may attach a component or switch another object, so only the
  // outermost one flushes the queues. Inside a frame they are left alone even then.
  if (--core_.lifecycleWalks_ == 0 && !core_.inFrame_) {
    core_.runDeferredDestroys();
  }
}

void EngineCore::destroyAll() {
  // The list of roots is taken whole: erasing each root from it in turn would cost the
  // square of their number.
  destroyingAll_ = true;
  // The flag set above is never cleared, so refreshActivity treats every object as inactive from
  // here on, and objects that an onDestroy handler spawns are stored but not woken.
  destroyTakenRoots(std::exchange(roots_, {}));
}

// Meant to follow destroyAll: it releases what that left in the store, such as objects spawned by
// onDestroy handlers, without running any component hooks from here.
void EngineCore::freeObjects() {
  objects_.clear();
}

// ---- objects ------------------------------------------------------------------------

void EngineCore::destroy(SceneObject& object, float delay) {
  if (object.isDead() || object.isTemplate()) {
    return;
  }
  // A delayed destroy does not set destroying_, so an immediate one can still overtake it; the
  // weak reference then reads null and the entry is dropped. With a delay of 2 at time 10, the
  // entry falls due at 12.
  if (delay > 0) {
    timedDestroys_.push_back({Ref<Object>(&object), engine_.time().time + delay});
    return;
  }
  if (object.destroying_) {
    return;
  }
  // Marks the object as queued, so that asking again before the queue is drained adds no second
  // entry.
  object.destroying_ = true;
  destroyQueue_.emplace_back(&object);
  if (!inFrame_ && lifecycleWalks_ == 0) {
    runDeferredDestroys();
  }
}

void EngineCore::destroy(Component& component, float delay) {
  if (component.isDead()) {
    return;
  }
  if (delay > 0) {
    timedDestroys_.push_back({Ref<Object>(&component), engine_.time().time + delay});
    return;
  }
  // Components carry no queued mark, so one may be listed twice; the second entry finds its weak
  // reference empty.
  componentDestroyQueue_.emplace_back(&component);
  if (!inFrame_ && lifecycleWalks_ == 0) {
    runDeferredDestroys();
  }
}

// ---- bringing objects to life -------------------------------------------------------

void EngineCore::adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  // Destroys requested by an awake wait until this walk ends, which keeps the pointers in tops
  // usable throughout the second loop.
  const LifecycleWalk walk(*this);
  // Tops of the staged trees: objects whose parent is not staged with them (a spawned
  // copy may hang under an object that is already alive).
  std::unordered_set<const SceneObject*> staged;
  for (const auto& o : objects) {
    staged.insert(o.get());
  }
  std::vector<SceneObject*> tops;
  for (auto& o : objects) {
    SceneObject& object = *o;
    object.live_ = true;
    object.isTemplate_ = false;
    // Each object remembers its slot in the store, so that removeFromStore can find it without a
    // search.
    object.storeIndex_ = objects_.size();
    objects_.push_back(std::move(o));
    if (object.parent() == nullptr) {
      roots_.push_back(&object);
    }
    for (auto& c : object.components_) {
      registerLive(*c);
    }
    // A null parent is never in the set, so roots count as tops too. Objects below a top are left
    // out because refreshActivity reaches them from it.
    if (!staged.contains(object.parent())) {
      tops.push_back(&object);
    }
  }
  // Waking starts only once the whole batch is stored and registered, so an awake can already
  // reach its siblings from the same batch as live objects.
  for (SceneObject* top : tops) {
    bringToLife(*top);
  }
}

void EngineCore::bringToLife(SceneObject& top) {
  if (top.isDead()) {
    return;
  }
  SceneObject* parent = top.parent();
  refreshActivity(top, parent == nullptr || parent->activeInHierarchy_);
}

// The object owns the component from the start, but how far it is brought to life depends on the
// object: a staged one leaves registration to adopt, and a live but inactive one leaves awake to
// refreshActivity.
void EngineCore::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  if (!object.live_) {
    return;
  }
  registerLive(c);
  if (!object.activeInHierarchy_) {
    return;
  }
  const LifecycleWalk walk(*this);
  c.awoken_ = true;
  c.awake();
  // Checked after awake, which may have disabled the component, switched its object off or
  // destroyed it.
  if (c.enabled_ && object.activeInHierarchy_ && !c.isDead()) {
    enableComponent(c);
  }
}

void EngineCore::registerLive(Component& c) {
  for (int h = 0; h < kFrameHookCount; ++h) {
    // A component without a type record is entered in every list, since nothing tells which hooks
    // it overrides.
    if (c.type_ != nullptr && !c.type_->frameHooks[h]) {
      continue;
    }
    c.hookIndex_[h] = hooks_[h].items.size();
    hooks_[h].items.push_back(&c);
  }
}

void EngineCore::unregisterLive(Component& c) {
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (c.hookIndex_[h] == SIZE_MAX) {
      continue;
    }
    // The slot is blanked rather than erased: erasing would shift later entries under a running
    // runHook and make their stored hookIndex_ values wrong.
    hooks_[h].items[c.hookIndex_[h]] = nullptr;
    hooks_[h].hasHoles = true;
    c.hookIndex_[h] = SIZE_MAX;
  }
}

void EngineCore::onParentChanged(SceneObject& object) {
  if (!object.live_ || object.isDead()) {
    return;
  }
  // Keep the list of roots true: a re-parented root is no longer one, a detached child is.
  const auto it = std::find(roots_.begin(), roots_.end(), &object);
  const bool listed = it != roots_.end();
  if (object.parent() == nullptr && !listed) {
    roots_.push_back(&object);
  } else if (object.parent() != nullptr && listed) {
    roots_.erase(it);
  }
  onActivityMaybeChanged(object);
}

void EngineCore::onActivityMaybeChanged(SceneObject& object) {
  if (!object.live_ || object.isDead()) {
    return;
  }
  const LifecycleWalk walk(*this);
  SceneObject* parent = object.parent();
  refreshActivity(object, parent == nullptr || parent->activeInHierarchy_);
}

// Works out the active state from the parent's state and the object's own switch, runs the hooks
// if it changed, then does the same for the children.
void EngineCore::refreshActivity(SceneObject& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf_ && !destroyingAll_;
  // Stopping here is enough for the whole subtree, because a child's state depends only on its own
  // switch and this unchanged one.
  if (active == object.activeInHierarchy_) {
    return;
  }
  // Set before any hook runs, so hooks see the new state and a nested call for the same state
  // returns at once.
  object.activeInHierarchy_ = active;
  auto& comps = object.components_;
  if (active) {
    // All components wake before the first onEnable, so an onEnable can rely on its neighbours'
    // awake. Disabled components wake too, and the index loop tolerates components added
    // meanwhile.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
    }
    // An onEnable may switch the object off again; the nested call has then disabled the
    // components already enabled, so the rest must not be enabled.
    for (size_t i = 0; i < comps.size() && object.activeInHierarchy_; ++i) {
      if (comps[i]->enabled_) {
        enableComponent(*comps[i]);
      }
    }
  } else {
    for (size_t i = 0; i < comps.size(); ++i) {
      disableComponent(*comps[i]);
      engine_.sequences().stopAll(*comps[i]);
    }
  }
  // The children as they are now (a component woken or switched may re-parent some); a
  // few are copied without touching the heap, since pooled effects switch often.
  const std::vector<Transform*>& live = object.transform().children();
  constexpr size_t kFewChildren = 16;
  if (live.size() <= kFewChildren) {
    std::array<Transform*, kFewChildren> few{};
    const size_t count = live.size();
    std::copy(live.begin(), live.end(), few.begin());
    for (size_t i = 0; i < count; ++i) {
      // The flag is read afresh for each child, since a hook run for an earlier child may have
      // switched this object.
      refreshActivity(few[i]->object(), object.activeInHierarchy_);
    }
    return;
  }
  const std::vector<Transform*> children = live;
  for (Transform* child : children) {
    refreshActivity(child->object(), object.activeInHierarchy_);
  }
}

void EngineCore::enableComponent(Component& c) {
  // This flag pairs the hooks: onEnable runs once until disableComponent clears it, and onDisable
  // never runs without an earlier onEnable.
  if (!c.enableCalled_) {
    c.enableCalled_ = true;
    c.onEnable();
  }
  // Starting happens once in a component's life, so switching it off and on again does not queue
  // it after start has run.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
}

void EngineCore::disableComponent(Component& c) {
  if (!c.enableCalled_) {
    return;
  }
  c.enableCalled_ = false;
  c.onDisable();
}

void EngineCore::onComponentEnabledChanged(Component& c) {
  SceneObject& object = c.object();
  if (!object.live_ || !object.activeInHierarchy_) {
    return;
  }
  if (c.enabled_) {
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

// ---- destruction --------------------------------------------------------------------

void EngineCore::destroyNow(SceneObject& object) {
  if (object.isDead()) {
    return;
  }
  // Read beforehand, because destroyTreeNow detaches the object and frees it.
  const bool wasRoot = object.parent() == nullptr;
  destroyTreeNow(object);
  if (wasRoot) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  }
}

void EngineCore::destroyTreeNow(SceneObject& object) {
  object.destroying_ = true;
  // Turn the tree off first (onDisable everywhere), then onDestroy, then cut all refs.
  object.activeSelf_ = false;
  refreshActivity(object, false);
  std::vector<SceneObject*> tree{&object};
  // The list grows while it is walked, which gathers the tree level by level, parents before
  // children.
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroying_ = true;
    for (Transform* c : tree[i]->transform().children()) {
      tree.push_back(&c->object());
    }
  }
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component that never woke gets no onDestroy, so the hook can count on awake having run.
      if (c.awoken_ && !c.isDead()) {
        c.onDestroy();
      }
    }
  }
  // Killing waits until every onDestroy in the tree has run, so a handler can still use the other
  // components and objects of the tree.
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      engine_.sequences().stopAll(*c);
      engine_.delayedCalls().cancelAll(*c);
      unregisterLive(*c);
      c->kill();
    }
    o->kill();
  }
  if (object.parent() != nullptr) {
    object.transform().setParent(nullptr, false);
  }
  // Free children before parents is not needed: transforms hold no ownership.
  for (SceneObject* o : tree) {
    removeFromStore(*o);
  }
}

void EngineCore::removeFromStore(SceneObject& object) {
  if (!object.live_) {
    return;
  }
  const size_t index = object.storeIndex_;
  if (index >= objects_.size() || objects_[index].get() != &object) {
    return;
  }
  // The last object fills the gap, so removal takes constant time but the store keeps no order.
  // Removing slot 1 of 5 moves the object from slot 4 to slot 1 and updates its index. The doomed
  // object lives until the function returns, when the store is consistent again.
  std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
  if (index != objects_.size() - 1) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  doomed->live_ = false;
}

void EngineCore::destroyComponentNow(Component& c) {
  if (c.isDead()) {
    return;
  }
  SceneObject& object = c.object();
  disableComponent(c);
  if (c.awoken_) {
    c.onDestroy();
  }
  engine_.sequences().stopAll(c);
  engine_.delayedCalls().cancelAll(c);
  unregisterLive(c);
  c.kill();
  auto& comps = object.components_;
  // This frees the component, so it has to come last; the hook lists and the engine's sequences
  // and delayed calls have let go of it by now.
  comps.erase(
      std::remove_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; }),
      comps.end());
}

// A component destroyed before its first start must not be started afterwards: its
// memory is gone by then.
void EngineCore::destroySceneObjects() {
  // Take the doomed roots off the list in one pass: erasing them one by one costs the
  // square of the scene's size.
  std::vector<SceneObject*> doomed;
  std::vector<SceneObject*> kept;
  for (SceneObject* root : roots_) {
    (root->keepAcrossScenes() ? kept : doomed).push_back(root);
  }
  // Set before any handler runs, so roots_ shows only the survivors, and roots added by an
  // onDestroy are kept rather than overwritten.
  roots_ = std::move(kept);
  destroyTakenRoots(doomed);
}

void EngineCore::destroyTakenRoots(const std::vector<SceneObject*>& doomed) {
  // Held weakly: one root's onDestroy may destroy another before its turn comes.
  const std::vector<Ref<SceneObject>> queue(doomed.begin(), doomed.end());
  for (const Ref<SceneObject>& ref : queue) {
    if (SceneObject* root = ref.get()) {
      destroyTreeNow(*root);
    }
  }
}

void EngineCore::runDeferredDestroys() {
  for (auto& t : timedDestroys_) {
    Object* target = t.target.get();
    if (target == nullptr || t.at > engine_.time().time) {
      continue;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
      // An object already queued is not queued twice, but its timed entry is still cleared below.
      if (!o->destroying_) {
        o->destroying_ = true;
        destroyQueue_.emplace_back(o);
      }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
      componentDestroyQueue_.emplace_back(c);
    }
    t.target.reset();
  }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
  // onDestroy handlers may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Each batch is moved out first, because handlers append to the member queues while it is
    // being worked through. Within a round, components go before objects.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : components) {
      if (Component* comp = c.get()) {
        destroyComponentNow(*comp);
      }
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objects) {
      if (SceneObject* obj = o.get()) {
        destroyNow(*obj);
      }
    }
  }
}

void EngineCore::compactHooks() {
  for (int h = 0; h < kFrameHookCount; ++h) {
    HookList& list = hooks_[h];
    if (!list.hasHoles) {
      continue;
    }
    list.hasHoles = false;
    size_t out = 0;
    for (Component* c : list.items) {
      if (c == nullptr) {
        continue;
      }
      // Survivors slide down in their old order and learn their new slot: with A, a hole and B, B
      // moves from index 2 to 1. Writing in place works because out never passes the read
      // position.
      c->hookIndex_[h] = out;
      list.items[out++] = c;
    }
    list.items.resize(out);
  }
}

// ---- the frame ----------------------------------------------------------------------

template <class Call>
void EngineCore::runHook(FrameHook hook, Call call) {
  // Components made during the pass wait for the next one (they have not started yet).
  const std::vector<Component*>& items = hooks_[hook].items;
  // The length is fixed up front, and entries are fetched by index because a hook that adds
  // components may make the vector reallocate.
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c != nullptr && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) {
      call(*c);
    }
  }
}

void EngineCore::runPhysicsSteps() {
  Time& time = engine_.time();
  physicsAccumulator_ += time.deltaTime;
  const float frameDelta = time.deltaTime;
  int steps = 0;
  // With a fixed step of 0.02 and a frame of 0.05, two steps run and 0.01 carries over, giving a
  // fraction of 0.5. The small tolerance keeps rounding from delaying a step that is due.
  while (physicsAccumulator_ + 1e-6 >= time.fixedDeltaTime && time.fixedDeltaTime > 0 &&
         steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= time.fixedDeltaTime;
    ++steps;
    // Repeated before each step, so components created in the previous step start before their
    // first fixedUpdate.
    runPendingStarts();
    time.inFixedStep = true;
    // During a step deltaTime holds the step length, so code reading it works in either kind of
    // update; the frame's value is put back afterwards.
    time.deltaTime = time.fixedDeltaTime;
    runHook(kFixedHook, [](Component& c) { c.fixedUpdate(); });
    for (EngineService* s : engine_.services()) {
      s->onPhysicsStep(engine_, time.fixedDeltaTime);
    }
    engine_.sequences().runPhysicsStep();
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
  // At the cap the remaining time is dropped, otherwise one long frame would burden the following
  // ones with its backlog.
  if (steps == kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ = 0;
  }
  time.fixedStepFraction =
      time.fixedDeltaTime > 0
          ? std::clamp(static_cast<float>(physicsAccumulator_ / time.fixedDeltaTime), 0.0f, 1.0f)
          : 0.0f;
}

void EngineCore::runPendingStarts() {
  while (!pendingStart_.empty()) {
    // Components queued by a start call land in the emptied member list and are started by the
    // next round of this same call.
    std::vector<Ref<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (c == nullptr) {
        continue;  // destroyed before its first frame
      }
      // Cleared even when the component is skipped as inactive, so that enableComponent can queue
      // it again later.
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) {
        continue;
      }
      c->started_ = true;
      c->start();
    }
  }
}

void EngineCore::runUpdates() {
  runHook(kUpdateHook, [](Component& c) { c.update(); });
}

void EngineCore::runLateUpdates() {
  runHook(kLateHook, [](Component& c) { c.lateUpdate(); });
}
}  // namespace rl::detail
