/*
 * Implements an object of the scene tree with its name, layer, active switch and components.
 * Parent, child and root lookups go through its Transform and are mapped back to objects. Changes
 * that concern the engine, such as switching, attaching or reparenting, are passed on to the
 * engine core.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/detail/EngineCore.h"

namespace rl {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::warning("object {}: layer {} is outside 0..31, kept {}", path(), layer, layer_);
    return;
  }
  layer_ = layer;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  detail::coreOf(engine_).onActivityMaybeChanged(*this);
}

std::unique_ptr<Component> SceneObject::makeComponent(const ComponentType& type) {
  std::unique_ptr<Component> c = type.create();
  // component() matches by type(), so the type is recorded before the component is attached.
  c->type_ = &type;
  return c;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  detail::coreOf(engine_).attachComponent(*this, std::move(component));
}

Component& SceneObject::addComponent(const ComponentType& type) {
  std::unique_ptr<Component> c = makeComponent(type);
  Component& ref = *c;
  attach(std::move(c));
  return ref;
}

Component* SceneObject::component(std::string_view typeName) const {
  // With several components of one type, the first in the list is returned.
  for (const auto& c : components_) {
    if (c->type().name == typeName) {
      return c.get();
    }
  }
  return nullptr;
}

SceneObject* SceneObject::parent() const {
  Transform* p = transform_.parent();
  return p != nullptr ? &p->object() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  Transform* t = transform_.find(path);
  return t != nullptr ? &t->object() : nullptr;
}

SceneObject& SceneObject::root() {
  return transform_.root().object();
}

// Walks up the parents and puts each name in front: Gun under Turret under Base gives
// "/Base/Turret/Gun".
std::string SceneObject::path() const {
  std::string p = "/" + name_;
  for (const SceneObject* o = parent(); o != nullptr; o = o->parent()) {
    p = "/" + o->name_ + p;
  }
  return p;
}

void SceneObject::onParentChanged() {
  if (live_) {
    detail::coreOf(engine_).onParentChanged(*this);
  }
}

}  // namespace rl
