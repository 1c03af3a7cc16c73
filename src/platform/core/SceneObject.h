#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rl {

class Engine;
struct ComponentType;
namespace detail {
class EngineCore;
}  // namespace detail

/// A named thing in a scene: a transform in the hierarchy, a tag, a physics layer, an
/// active switch and an ordered list of components. Objects are owned by the engine and
/// destroyed through it (deferred to the end of the frame).
class SceneObject : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer 0..31.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Turns the object on or off; its components get onEnable/onDisable and, when turned
  /// off, its and its children's timed sequences stop.
  void setActive(bool active);

  /// A top-level object so marked survives scene changes (children go with their root).
  bool keepAcrossScenes() const { return keepAcrossScenes_; }
  void setKeepAcrossScenes(bool keep) { keepAcrossScenes_ = keep; }

  /// Template objects are loaded data: never awake, never updated, only copied.
  bool isTemplate() const { return isTemplate_; }
  /// Set once destroy() has been asked for (the object lives until the end of the frame).
  bool isDestroying() const { return destroying_; }

  // Components.
  /// Adds a component and, on a live object, brings it to life. An awake that removes
  /// the component again (a second copy of a one-per-run component) leaves the returned
  /// reference dangling: such a type's callers keep a Ref instead.
  template <class T>
  T& addComponent();
  Component& addComponent(const ComponentType& type);
  template <class T>
  T* component() const;
  Component* component(std::string_view typeName) const;
  template <class T>
  std::vector<T*> components() const;
  template <class T>
  T* componentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> componentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* componentInParent() const;
  const std::vector<std::unique_ptr<Component>>& allComponents() const { return components_; }

  // Hierarchy.
  SceneObject* parent() const;
  /// Child by relative path "child/grandchild".
  SceneObject* findChild(std::string_view path) const;
  SceneObject& root();
  /// Absolute path from the top, "/Root/Child".
  std::string path() const;

  /// Called by Transform after re-parenting: activity may have changed.
  void onParentChanged();

 private:
  static std::unique_ptr<Component> makeComponent(const ComponentType& type);
  void attach(std::unique_ptr<Component> component);

  friend class Engine;
  friend class detail::EngineCore;
  friend class TemplateStore;

  Engine& engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the engine brings the object to life
  bool keepAcrossScenes_ = false;
  bool isTemplate_ = false;
  bool live_ = false;  // part of the running world (not staged, not a template)
  bool destroying_ = false;
  size_t storeIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& SceneObject::addComponent() {
  std::unique_ptr<Component> made = makeComponent(componentType<T>());
  // Taken as a T while it surely exists: its awake may remove it again.
  T& added = static_cast<T&>(*made);
  attach(std::move(made));
  return added;
}

template <class T>
T* SceneObject::component() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::components() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* SceneObject::componentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && live_) {
    return nullptr;
  }
  if (T* t = component<T>()) {
    return t;
  }
  for (Transform* c : transform_.children()) {
    if (T* t = c->object().componentInChildren<T>(includeInactive)) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::componentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && live_) {
    return out;
  }
  for (T* t : components<T>()) {
    out.push_back(t);
  }
  for (Transform* c : transform_.children()) {
    for (T* t : c->object().componentsInChildren<T>(includeInactive)) {
      out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* SceneObject::componentInParent() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent()) {
    if (T* t = o->component<T>()) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
T* Component::component() const {
  return object().component<T>();
}

}  // namespace rl
