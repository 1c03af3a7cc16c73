/*
 * Adds the Resources service to the engine, built on the engine's data root.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace rl {

void installResources(Engine& engine, const PlatformOptions& options) {
  (void)options;
  engine.addService<Resources>(engine.dataRoot());
}

}  // namespace rl
