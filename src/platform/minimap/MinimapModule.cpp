/*
 * Registers the marker component type and adds the minimap service that markers join; no platform
 * option affects it.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"

namespace rl {

void installMinimap(Engine& engine, const PlatformOptions& options) {
  (void)options;
  engine.registry().add<MinimapMarker>();
  engine.addService<Minimap>();
}

}  // namespace rl
