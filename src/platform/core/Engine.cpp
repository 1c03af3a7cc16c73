#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/core/SceneManager.h"
#include "platform/data/ObjectCloner.h"
#include "platform/data/TemplateStore.h"

namespace rl {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      sequences_(time_),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateStore>(*this)) {}

Engine::~Engine() {
  // Objects go first: their onDisable/onDestroy may still talk to services.
  // The list of roots is taken whole: erasing each root from it in turn would cost the
  // square of their number.
  destroyingAll_ = true;
  destroyTakenRoots(std::exchange(roots_, {}));
  templates_.reset();
  objects_.clear();
  serviceOrder_.clear();
  services_.clear();
}

// ---- objects ------------------------------------------------------------------------

/// Marks a walk over objects coming to life (or switched on or off); the destroys asked
/// for during it outside a frame are carried out when the outermost walk ends.
class Engine::LifecycleWalk {
 public:
  explicit LifecycleWalk(Engine& engine) : engine_(engine) { ++engine_.lifecycleWalks_; }
  ~LifecycleWalk() {
    if (--engine_.lifecycleWalks_ == 0 && !engine_.inFrame_)
      engine_.runDeferredDestroys();
  }
  LifecycleWalk(const LifecycleWalk&) = delete;
  LifecycleWalk& operator=(const LifecycleWalk&) = delete;

 private:
  Engine& engine_;
};

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  std::vector<std::unique_ptr<SceneObject>> staged;
  staged.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *staged.back();
  if (parent != nullptr)
    object.transform().setParent(&parent->transform(), false);
  adopt(std::move(staged));
  return object;
}

SceneObject* Engine::spawn(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent) {
  if (original.isDead())
    return nullptr;
  std::vector<std::unique_ptr<SceneObject>> staged;
  SceneObject* copy = cloneTree(*this, original, staged);
  copy->activeSelf_ = original.activeSelf();
  if (parent != nullptr)
    copy->transform().setParent(&parent->transform(), false);
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  adopt(std::move(staged));
  return copy;
}

SceneObject* Engine::spawn(const SceneObject& original, SceneObject* parent) {
  return spawn(original, original.transform().position(), original.transform().rotation(), parent);
}

void Engine::destroy(SceneObject& object, float delay) {
  if (object.isDead() || object.isTemplate())
    return;
  if (delay > 0) {
    timedDestroys_.push_back({Ref<Object>(&object), time_.time + delay});
    return;
  }
  if (object.destroying_)
    return;
  object.destroying_ = true;
  destroyQueue_.emplace_back(&object);
  if (!inFrame_ && lifecycleWalks_ == 0)
    runDeferredDestroys();
}

void Engine::destroy(Component& component, float delay) {
  if (component.isDead())
    return;
  if (delay > 0) {
    timedDestroys_.push_back({Ref<Object>(&component), time_.time + delay});
    return;
  }
  componentDestroyQueue_.emplace_back(&component);
  if (!inFrame_ && lifecycleWalks_ == 0)
    runDeferredDestroys();
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty())
    return nullptr;
  if (nameOrPath.front() == '/') {
    std::string_view rest = nameOrPath.substr(1);
    const size_t slash = rest.find('/');
    const std::string_view top = rest.substr(0, slash);
    const std::string_view below = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    for (SceneObject* root : roots_) {
      if (root->name() != top || root->destroying_)
        continue;
      if (below.empty())
        return root;
      if (SceneObject* o = root->findChild(below))
        return o;
    }
    return nullptr;
  }
  // By name: the first active object so named, top-level objects first.
  std::vector<SceneObject*> level(roots_.begin(), roots_.end());
  while (!level.empty()) {
    std::vector<SceneObject*> next;
    for (SceneObject* o : level) {
      if (!o->activeInHierarchy_ || o->destroying_)
        continue;
      if (o->name() == nameOrPath)
        return o;
      for (Transform* c : o->transform().children())
        next.push_back(&c->object());
    }
    level = std::move(next);
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroying_ && o->compareTag(tag))
      out.push_back(o.get());
  }
  return out;
}

// ---- bringing objects to life -------------------------------------------------------

void Engine::adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  const LifecycleWalk walk(*this);
  // Tops of the staged trees: objects whose parent is not staged with them (a spawned
  // copy may hang under an object that is already alive).
  std::unordered_set<const SceneObject*> staged;
  for (const auto& o : objects)
    staged.insert(o.get());
  std::vector<SceneObject*> tops;
  for (auto& o : objects) {
    SceneObject& object = *o;
    object.live_ = true;
    object.isTemplate_ = false;
    object.storeIndex_ = objects_.size();
    objects_.push_back(std::move(o));
    if (object.parent() == nullptr)
      roots_.push_back(&object);
    for (auto& c : object.components_)
      registerLive(*c);
    if (!staged.contains(object.parent()))
      tops.push_back(&object);
  }
  for (SceneObject* top : tops)
    bringToLife(*top);
}

void Engine::bringToLife(SceneObject& top) {
  if (top.isDead())
    return;
  SceneObject* parent = top.parent();
  refreshActivity(top, parent == nullptr || parent->activeInHierarchy_);
}

void Engine::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  if (!object.live_)
    return;
  registerLive(c);
  if (!object.activeInHierarchy_)
    return;
  const LifecycleWalk walk(*this);
  c.awoken_ = true;
  c.awake();
  if (c.enabled_ && object.activeInHierarchy_ && !c.isDead())
    enableComponent(c);
}

void Engine::registerLive(Component& c) {
  for (int h = 0; h < 3; ++h) {
    if (c.type_ != nullptr && !c.type_->frameHooks[h])
      continue;
    c.hookIndex_[h] = hooks_[h].items.size();
    hooks_[h].items.push_back(&c);
  }
}

void Engine::unregisterLive(Component& c) {
  for (int h = 0; h < 3; ++h) {
    if (c.hookIndex_[h] == SIZE_MAX)
      continue;
    hooks_[h].items[c.hookIndex_[h]] = nullptr;
    hooks_[h].hasHoles = true;
    c.hookIndex_[h] = SIZE_MAX;
  }
}

void Engine::onParentChanged(SceneObject& object) {
  if (!object.live_ || object.isDead())
    return;
  // Keep the list of roots true: a re-parented root is no longer one, a detached child is.
  const auto it = std::find(roots_.begin(), roots_.end(), &object);
  const bool listed = it != roots_.end();
  if (object.parent() == nullptr && !listed)
    roots_.push_back(&object);
  else if (object.parent() != nullptr && listed)
    roots_.erase(it);
  onActivityMaybeChanged(object);
}

void Engine::onActivityMaybeChanged(SceneObject& object) {
  if (!object.live_ || object.isDead())
    return;
  const LifecycleWalk walk(*this);
  SceneObject* parent = object.parent();
  refreshActivity(object, parent == nullptr || parent->activeInHierarchy_);
}

void Engine::refreshActivity(SceneObject& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf_ && !destroyingAll_;
  if (active == object.activeInHierarchy_)
    return;
  object.activeInHierarchy_ = active;
  auto& comps = object.components_;
  if (active) {
    for (size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
    }
    for (size_t i = 0; i < comps.size() && object.activeInHierarchy_; ++i) {
      if (comps[i]->enabled_)
        enableComponent(*comps[i]);
    }
  } else {
    for (size_t i = 0; i < comps.size(); ++i) {
      disableComponent(*comps[i]);
      sequences_.stopAll(*comps[i]);
    }
  }
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children)
    refreshActivity(child->object(), object.activeInHierarchy_);
}

void Engine::enableComponent(Component& c) {
  if (!c.enableCalled_) {
    c.enableCalled_ = true;
    c.onEnable();
  }
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
}

void Engine::disableComponent(Component& c) {
  if (!c.enableCalled_)
    return;
  c.enableCalled_ = false;
  c.onDisable();
}

void Engine::onComponentEnabledChanged(Component& c) {
  SceneObject& object = c.object();
  if (!object.live_ || !object.activeInHierarchy_)
    return;
  if (c.enabled_) {
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

// ---- destruction --------------------------------------------------------------------

void Engine::destroyNow(SceneObject& object) {
  if (object.isDead())
    return;
  const bool wasRoot = object.parent() == nullptr;
  destroyTreeNow(object);
  if (wasRoot)
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

void Engine::destroyTreeNow(SceneObject& object) {
  object.destroying_ = true;
  // Turn the tree off first (onDisable everywhere), then onDestroy, then cut all refs.
  object.activeSelf_ = false;
  refreshActivity(object, false);
  std::vector<SceneObject*> tree{&object};
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroying_ = true;
    for (Transform* c : tree[i]->transform().children())
      tree.push_back(&c->object());
  }
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ && !c.isDead())
        c.onDestroy();
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      sequences_.stopAll(*c);
      delayedCalls_.cancelAll(*c);
      unregisterLive(*c);
      c->kill();
    }
    o->kill();
  }
  if (object.parent() != nullptr) {
    object.transform().setParent(nullptr, false);
  }
  // Free children before parents is not needed: transforms hold no ownership.
  for (SceneObject* o : tree)
    removeFromStore(*o);
}

void Engine::removeFromStore(SceneObject& object) {
  if (!object.live_)
    return;
  const size_t index = object.storeIndex_;
  if (index >= objects_.size() || objects_[index].get() != &object)
    return;
  std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
  if (index != objects_.size() - 1) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  doomed->live_ = false;
}

void Engine::destroyComponentNow(Component& c) {
  if (c.isDead())
    return;
  SceneObject& object = c.object();
  disableComponent(c);
  if (c.awoken_)
    c.onDestroy();
  sequences_.stopAll(c);
  delayedCalls_.cancelAll(c);
  unregisterLive(c);
  c.kill();
  auto& comps = object.components_;
  comps.erase(
      std::remove_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; }),
      comps.end());
}

// A component destroyed before its first start must not be started afterwards: its
// memory is gone by then.
void Engine::destroySceneObjects() {
  // Take the doomed roots off the list in one pass: erasing them one by one costs the
  // square of the scene's size.
  std::vector<SceneObject*> doomed;
  std::vector<SceneObject*> kept;
  for (SceneObject* root : roots_)
    (root->keepAcrossScenes() ? kept : doomed).push_back(root);
  roots_ = std::move(kept);
  destroyTakenRoots(doomed);
}

void Engine::destroyTakenRoots(const std::vector<SceneObject*>& doomed) {
  // Held weakly: one root's onDestroy may destroy another before its turn comes.
  const std::vector<Ref<SceneObject>> queue(doomed.begin(), doomed.end());
  for (const Ref<SceneObject>& ref : queue) {
    if (SceneObject* root = ref.get()) {
      destroyTreeNow(*root);
    }
  }
}

void Engine::runDeferredDestroys() {
  for (auto& t : timedDestroys_) {
    Object* target = t.target.get();
    if (target == nullptr || t.at > time_.time)
      continue;
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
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
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : components) {
      if (Component* comp = c.get())
        destroyComponentNow(*comp);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objects) {
      if (SceneObject* obj = o.get())
        destroyNow(*obj);
    }
  }
}

void Engine::compactLive() {
  for (int h = 0; h < 3; ++h) {
    HookList& list = hooks_[h];
    if (!list.hasHoles)
      continue;
    list.hasHoles = false;
    size_t out = 0;
    for (Component* c : list.items) {
      if (c == nullptr)
        continue;
      c->hookIndex_[h] = out;
      list.items[out++] = c;
    }
    list.items.resize(out);
  }
}

template <class Call>
void Engine::runHook(Hook hook, Call call) {
  // Components made during the pass wait for the next one (they have not started yet).
  const std::vector<Component*>& items = hooks_[hook].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c != nullptr && c->started_ && c->enabled_ && c->object_->activeInHierarchy_)
      call(*c);
  }
}

// ---- the frame ----------------------------------------------------------------------

void Engine::frame(float realDelta) {
  inFrame_ = true;
  // Clocks.
  time_.frameCount += 1;
  time_.unscaledDeltaTime = realDelta;
  time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.realtimeSinceStartup += realDelta;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;
  time_.smoothDeltaTime =
      time_.frameCount == 1
          ? time_.deltaTime
          : time_.smoothDeltaTime + 0.2f * (time_.deltaTime - time_.smoothDeltaTime);

  // Input.
  for (EngineService* s : serviceOrder_)
    s->onFrameStart(*this);
  // Physics steps: fixed updates, simulation and contact events.
  runPhysicsSteps();
  // Updates.
  runPendingStarts();
  runUpdates();
  for (EngineService* s : serviceOrder_)
    s->onAfterUpdate(*this);
  // Timed sequences, then delayed calls, then tweens.
  sequences_.runFrame();
  delayedCalls_.run(time_);
  for (EngineService* s : serviceOrder_)
    s->onTweens(*this);
  // Late updates.
  runLateUpdates();
  for (EngineService* s : serviceOrder_)
    s->onLateUpdate(*this);
  // Deferred destroys.
  runDeferredDestroys();
  compactLive();
  inFrame_ = false;
  // A scene change asked for during the frame happens now; its components start next frame.
  scenes_->afterFrame();
}

void Engine::runFrames(int count, float realDelta) {
  for (int i = 0; i < count; ++i)
    frame(realDelta);
}

void Engine::runPhysicsSteps() {
  physicsAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ + 1e-6 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0 &&
         steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    runPendingStarts();
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    runHook(kFixedHook, [](Component& c) { c.fixedUpdate(); });
    for (EngineService* s : serviceOrder_)
      s->onPhysicsStep(*this, time_.fixedDeltaTime);
    sequences_.runPhysicsStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  if (steps == kMaxPhysicsStepsPerFrame)
    physicsAccumulator_ = 0;
}

void Engine::runPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (c == nullptr)
        continue;  // destroyed before its first frame
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled())
        continue;
      c->started_ = true;
      c->start();
    }
  }
}

void Engine::runUpdates() {
  runHook(kUpdateHook, [](Component& c) { c.update(); });
}

void Engine::runLateUpdates() {
  runHook(kLateHook, [](Component& c) { c.lateUpdate(); });
}

// ---- operations by name -------------------------------------------------------------

int Engine::send(SceneObject& target, std::string_view method, const Value& arg) {
  if (target.isDead() || (target.live_ && !target.activeInHierarchy_))
    return 0;
  std::vector<Ref<Component>> receivers;
  for (auto& c : target.components_) {
    if (c->type().method(method) != nullptr)
      receivers.emplace_back(c.get());
  }
  for (auto& r : receivers) {
    if (Component* c = r.get()) {
      if (std::holds_alternative<std::monostate>(arg)) {
        c->call(method);
      } else {
        c->call(method, Args(&arg, 1));
      }
    }
  }
  if (receivers.empty() && !registry_.anyHasMethod(method)) {
    Log::warning("message \"{}\" to {}: no component type has that operation", method,
                 target.path());
  }
  return static_cast<int>(receivers.size());
}

int Engine::sendUpwards(SceneObject& target, std::string_view method, const Value& arg) {
  int n = 0;
  Ref<SceneObject> at(&target);
  while (SceneObject* o = at.get()) {
    Ref<SceneObject> up(o->parent());
    n += send(*o, method, arg);
    at = up;
  }
  return n;
}

}  // namespace rl
