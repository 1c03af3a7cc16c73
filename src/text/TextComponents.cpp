/*
 * Passes the three text component types to the caller's registry as template arguments, one call
 * each.
 */
#include "text/TextComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/Localize.h"

namespace rl {

void registerTextComponents(ComponentRegistry& registry) {
  registry.add<Localization>();
  registry.add<Languages>();
  registry.add<Localize>();
}

}  // namespace rl
