#include "platform/PlatformModules.h"

namespace rl {

void installInput(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
