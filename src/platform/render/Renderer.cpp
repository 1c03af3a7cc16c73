/*
 * Gives a renderer its own first material on demand, works out its world box and tests that box
 * against the listed cameras. The box and the visibility test both depend on `shownMesh()`, which
 * the derived class supplies. Enabling and disabling put the renderer in and out of RenderWorld's
 * list.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace rl {

Material& Renderer::material() {
  if (materials.empty()) {
    materials.push_back(std::make_shared<Material>());
    ownsFirstMaterial_ = true;
  }
  // The flag limits copying to the first call; later calls return the same instance, so earlier
  // tints stay on it.
  if (!ownsFirstMaterial_) {
    // An empty slot in scene data gets a plain material rather than a copy of nothing.
    auto own =
        materials[0] ? std::make_shared<Material>(*materials[0]) : std::make_shared<Material>();
    if (materials[0]) {
      own->name += " (Instance)";
    }
    materials[0] = std::move(own);
    ownsFirstMaterial_ = true;
  }
  return *materials[0];
}

Bounds Renderer::worldBounds() const {
  const Mesh* mesh = shownMesh();
  if (mesh == nullptr) {
    return Bounds{transform().position(), Vec3{0}};
  }
  return mesh->bounds.transformed(transform().localToWorld());
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled() || shownMesh() == nullptr) {
    return false;
  }
  // Without the render service no camera looks at anything.
  const RenderWorld* world = engine().service<RenderWorld>();
  if (world == nullptr) {
    return false;
  }
  // The box does not depend on the camera, so it is computed once for the whole loop.
  const Bounds bounds = worldBounds();
  const int layer = object().layer();
  for (const Camera* camera : world->cameras()) {
    if (camera->drawsLayer(layer) && camera->canSee(bounds)) {
      return true;
    }
  }
  return false;
}

void Renderer::onEnable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
}

void Renderer::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

}  // namespace rl
