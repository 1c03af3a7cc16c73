/*
 * Lists a text in RenderWorld while it is enabled; without that service both calls do nothing.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rl {

void TextMesh::onEnable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
}

void TextMesh::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

}  // namespace rl
