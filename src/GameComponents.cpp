#include "GameComponents.h"

#include "offers/GameReturn.h"
#include "offers/GameSdkOrvel.h"
#include "offers/GameSdkTestUI.h"
#include "offers/My.h"
#include "platform/data/ComponentRegistry.h"
#include "state/AllMissionInfo.h"

namespace rl {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<AllMissionInfo>();
  registry.add<GameSdkOrvel>();
  registry.add<GameReturn>();
  registry.add<My>();
  registry.add<GameSdkTestUI>();
}

}  // namespace rl
