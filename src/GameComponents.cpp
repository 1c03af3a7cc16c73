#include "GameComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "state/AllMissionInfo.h"

namespace rl {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<AllMissionInfo>();
}

}  // namespace rl
