/*
 * Registers the drawing component types with the engine's registry and adds the RenderWorld
 * service in which they are listed for drawing.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace rl {

void installRender(Engine& engine, const PlatformOptions& options) {
  (void)options;
  auto& registry = engine.registry();
  registry.add<MeshFilter>();
  registry.add<MeshRenderer>();
  registry.add<SkinnedMeshRenderer>();
  registry.add<Camera>();
  registry.add<ImageEffect>();
  registry.add<Light>();
  registry.add<TextMesh>();
  registry.add<ParticleSystem>();
  // Renderer and TextMesh look this service up when enabled and list themselves nowhere if it is
  // absent.
  engine.addService<RenderWorld>();
}

}  // namespace rl
