#include "platform/PlatformModules.h"

namespace rl {

void installPool(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
