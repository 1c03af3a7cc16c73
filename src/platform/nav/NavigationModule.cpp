#include "platform/PlatformModules.h"

namespace rl {

void installNavigation(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
