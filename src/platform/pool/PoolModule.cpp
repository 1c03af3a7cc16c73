/*
 * Registers the pool component and the service where a waking pool enters itself for instance() to
 * find.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/pool/ObjectPoolRegistry.h"
#include "platform/pool/VellObjectPool.h"

namespace rl {

void installPool(Engine& engine, const PlatformOptions& options) {
  (void)options;
  engine.registry().add<VellObjectPool>();
  engine.addService<ObjectPoolRegistry>();
}

}  // namespace rl
