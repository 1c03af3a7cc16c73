#include "GameComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace rl {

void registerGameComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace rl
