#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/EngineService.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace rl {

class Engine;
class SceneManager;
class TemplateStore;

namespace detail {
class EngineCore;
EngineCore& coreOf(Engine& engine);
}  // namespace detail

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
  const std::vector<SceneObject*>& roots() const;
  size_t objectCount() const;

  // ---- frame ----
  /// Runs one frame of `realDelta` seconds of real time: a finite number, 0 or more. A frame
  /// is never run from inside another (from a component's hook or a service's phase).
  void frame(float realDelta = 1.0f / 60.0f);
  void runFrames(int count, float realDelta = 1.0f / 60.0f);
  bool inFrame() const;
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
  /// Installs a service; each service type is installed once.
  template <class S, class... A>
  S& addService(A&&... args);
  /// The installed service of type S, or null when there is none.
  template <class S>
  S* service() const;
  const std::vector<EngineService*>& services() const { return serviceOrder_; }

 private:
  friend detail::EngineCore& detail::coreOf(Engine& engine);

  EngineConfig config_;
  Time time_;
  Random random_;
  ComponentRegistry registry_;
  SequenceScheduler sequences_;
  DelayedCalls delayedCalls_;
  std::unique_ptr<detail::EngineCore> core_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TemplateStore> templates_;
  bool quitRequested_ = false;

  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  /// The installed services by their type's slot (serviceSlot), for lookups that cost an
  /// index rather than a hash: components ask for services many times a frame.
  std::vector<EngineService*> serviceSlots_;
};

template <class T>
T* Engine::findComponent() const {
  for (SceneObject* root : roots()) {
    if (T* t = root->componentInChildren<T>(false)) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* root : roots()) {
    for (T* t : root->componentsInChildren<T>(includeInactive)) {
      out.push_back(t);
    }
  }
  return out;
}

namespace detail {
/// A new slot number for a service type (each type takes one, the first time it is asked).
size_t nextServiceSlot();
template <class S>
size_t serviceSlot() {
  static const size_t slot = nextServiceSlot();
  return slot;
}
}  // namespace detail

template <class S, class... A>
S& Engine::addService(A&&... args) {
  RL_ASSERT(!services_.contains(std::type_index(typeid(S))),
            "a service of this type is installed already; a second would free the first "
            "while the frame still calls it");
  auto service = std::make_unique<S>(std::forward<A>(args)...);
  S& ref = *service;
  serviceOrder_.push_back(service.get());
  const size_t slot = detail::serviceSlot<S>();
  if (serviceSlots_.size() <= slot) {
    serviceSlots_.resize(slot + 1, nullptr);
  }
  serviceSlots_[slot] = service.get();
  services_[std::type_index(typeid(S))] = std::move(service);
  return ref;
}

template <class S>
S* Engine::service() const {
  const size_t slot = detail::serviceSlot<S>();
  return slot < serviceSlots_.size() ? static_cast<S*>(serviceSlots_[slot]) : nullptr;
}

}  // namespace rl
