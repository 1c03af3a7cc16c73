#include "platform/PlatformModules.h"

namespace rl {

void installAnimation(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
