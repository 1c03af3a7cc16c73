/*
 * Leaves the registry unchanged; the cast marks the parameter as used.
 */
#include "platform/PlatformComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace rl {

void registerPlatformComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace rl
