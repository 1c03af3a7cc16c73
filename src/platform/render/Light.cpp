/*
 * Keeps the render service's set of lights matched to those enabled; without that service, both
 * hooks do nothing.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rl {

void Light::onEnable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
}

void Light::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

}  // namespace rl
