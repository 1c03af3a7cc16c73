#include "platform/PlatformModules.h"

namespace rl {

void installHost(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
