#include "platform/PlatformModules.h"

namespace rl {

void installResources(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
