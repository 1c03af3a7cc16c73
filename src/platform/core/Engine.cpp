/*
 * Drives the world one frame at a time and leaves object ownership and lifecycle work to
 * EngineCore. New objects are built in a staged list and reach the core only when their parent and
 * pose are set. A frame advances the clocks first, so the phases after it work from the same
 * times, and each phase calls the services in the order they were added. Calls by name end in
 * Component::call.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/core/SceneManager.h"
#include "platform/core/detail/EngineCore.h"
#include "platform/data/ObjectCloner.h"
#include "platform/data/TemplateStore.h"

namespace rl {

namespace detail {
size_t nextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
}  // namespace detail

namespace detail {
EngineCore& coreOf(Engine& engine) {
  return *engine.core_;
}
}  // namespace detail

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      sequences_(time_),
      core_(std::make_unique<detail::EngineCore>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateStore>(*this)) {}

Engine::~Engine() {
  // Objects go first: their onDisable/onDestroy may still talk to services.
  core_->destroyAll();
  // Templates are released while the core and the services still exist. Services go last, and the
  // raw pointers to them are cleared before services_ frees them.
  templates_.reset();
  core_->freeObjects();
  serviceOrder_.clear();
  serviceSlots_.clear();
  services_.clear();
}

// ---- objects ------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  std::vector<std::unique_ptr<SceneObject>> staged;
  staged.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *staged.back();
  if (parent != nullptr) {
    object.transform().setParent(&parent->transform(), false);
  }
  core_->adopt(std::move(staged));
  return object;
}

SceneObject* Engine::spawn(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent) {
  if (original.isDead()) {
    return nullptr;
  }
  std::vector<std::unique_ptr<SceneObject>> staged;
  SceneObject* copy = cloneTree(*this, original, staged);
  copy->activeSelf_ = original.activeSelf();
  if (parent != nullptr) {
    copy->transform().setParent(&parent->transform(), false);
  }
  // Set after parenting, so the given pose is what the copy holds when the core takes it over.
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  core_->adopt(std::move(staged));
  return copy;
}

SceneObject* Engine::spawn(const SceneObject& original, SceneObject* parent) {
  return spawn(original, original.transform().position(), original.transform().rotation(), parent);
}

void Engine::destroy(SceneObject& object, float delay) {
  core_->destroy(object, delay);
}

void Engine::destroy(Component& component, float delay) {
  core_->destroy(component, delay);
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) {
    return nullptr;
  }
  // "/A/B/C" splits into top "A" and below "B/C"; "/A" leaves below empty and gives the root
  // itself. Roots may share a name, so a failed search below one moves on to the next. Inactive
  // roots match here, unlike in the search by name.
  if (nameOrPath.front() == '/') {
    std::string_view rest = nameOrPath.substr(1);
    const size_t slash = rest.find('/');
    const std::string_view top = rest.substr(0, slash);
    const std::string_view below = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    for (SceneObject* root : core_->roots()) {
      if (root->name() != top || root->destroying_) {
        continue;
      }
      if (below.empty()) {
        return root;
      }
      if (SceneObject* o = root->findChild(below)) {
        return o;
      }
    }
    return nullptr;
  }
  // By name: the first active object so named, top-level objects first.
  std::vector<SceneObject*> level(core_->roots().begin(), core_->roots().end());
  // Searches one depth at a time, so a shallower match wins over a deeper one. An inactive or
  // dying object is skipped together with everything below it.
  while (!level.empty()) {
    std::vector<SceneObject*> next;
    for (SceneObject* o : level) {
      if (!o->activeInHierarchy_ || o->destroying_) {
        continue;
      }
      if (o->name() == nameOrPath) {
        return o;
      }
      for (Transform* c : o->transform().children()) {
        next.push_back(&c->object());
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : core_->objects()) {
    if (o->activeInHierarchy_ && !o->destroying_ && o->compareTag(tag)) {
      out.push_back(o.get());
    }
  }
  return out;
}

const std::vector<SceneObject*>& Engine::roots() const {
  return core_->roots();
}

size_t Engine::objectCount() const {
  return core_->objects().size();
}

// ---- the frame ----------------------------------------------------------------------

void Engine::frame(float realDelta) {
  detail::EngineCore& core = *core_;
  RL_ASSERT(!core.inFrame(), "Engine::frame called from inside a frame");
  RL_ASSERT(std::isfinite(realDelta) && realDelta >= 0,
            "a frame's real time must be a finite number of seconds, 0 or more");
  core.setInFrame(true);
  // Clocks.
  time_.frameCount += 1;
  time_.unscaledDeltaTime = realDelta;
  // Only game time is capped and scaled. With a maximum of 0.1 and a scale of 0.5, a real delta of
  // 0.3 advances the game by 0.05, while realtimeSinceStartup takes the full 0.3.
  time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.realtimeSinceStartup += realDelta;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;
  // Moves a fifth of the way to each new delta: from 0.010, a delta of 0.020 gives 0.012. The
  // first frame has nothing to blend with and takes its delta as is.
  time_.smoothDeltaTime =
      time_.frameCount == 1
          ? time_.deltaTime
          : time_.smoothDeltaTime + 0.2f * (time_.deltaTime - time_.smoothDeltaTime);

  // Input.
  for (EngineService* s : serviceOrder_) {
    s->onFrameStart(*this);
  }
  // Physics steps: fixed updates, simulation and contact events.
  core.runPhysicsSteps();
  // Updates.
  core.runPendingStarts();
  core.runUpdates();
  for (EngineService* s : serviceOrder_) {
    s->onAfterUpdate(*this);
  }
  // Timed sequences, then delayed calls, then tweens.
  sequences_.runFrame();
  delayedCalls_.run(time_);
  for (EngineService* s : serviceOrder_) {
    s->onTweens(*this);
  }
  // Late updates.
  core.runLateUpdates();
  for (EngineService* s : serviceOrder_) {
    s->onLateUpdate(*this);
  }
  // Deferred destroys.
  core.runDeferredDestroys();
  core.compactHooks();
  // Cleared before the scene change, so code run by it sees inFrame() as false.
  core.setInFrame(false);
  // A scene change asked for during the frame happens now; its components start next frame.
  scenes_->afterFrame();
}

void Engine::runFrames(int count, float realDelta) {
  for (int i = 0; i < count; ++i) {
    frame(realDelta);
  }
}

bool Engine::inFrame() const {
  return core_->inFrame();
}

// ---- operations by name -------------------------------------------------------------

int Engine::send(SceneObject& target, std::string_view method, const Value& arg) {
  if (target.isDead() || (target.live_ && !target.activeInHierarchy_)) {
    return 0;
  }
  // Receivers are gathered first, because an operation may add or destroy components of the
  // target. The refs let one destroyed before its turn be skipped, though it still counts in the
  // result.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target.components_) {
    if (c->type().method(method) != nullptr) {
      receivers.emplace_back(c.get());
    }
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
  // Warns only when no registered type has the name; a target that merely lacks it gives 0
  // silently.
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
    // The parent is noted before sending, so the climb goes on to it even if an operation destroys
    // or moves this object.
    Ref<SceneObject> up(o->parent());
    n += send(*o, method, arg);
    at = up;
  }
  return n;
}

}  // namespace rl
