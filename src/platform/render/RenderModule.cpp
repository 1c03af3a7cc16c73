#include "platform/PlatformModules.h"

namespace rl {

void installRender(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
