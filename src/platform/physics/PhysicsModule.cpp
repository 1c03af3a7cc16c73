#include "platform/PlatformModules.h"

namespace rl {

void installPhysics(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
