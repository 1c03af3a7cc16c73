#include "platform/PlatformModules.h"

namespace rl {

void installMinimap(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
