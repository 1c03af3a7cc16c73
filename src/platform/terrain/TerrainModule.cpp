/*
 * Registers the Terrain component type with the engine; the platform options go unused.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/terrain/Terrain.h"

namespace rl {

void installTerrain(Engine& engine, const PlatformOptions&) {
  engine.registry().add<Terrain>();
}

}  // namespace rl
