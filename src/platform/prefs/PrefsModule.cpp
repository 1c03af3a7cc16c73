#include "platform/PlatformModules.h"

namespace rl {

void installPrefs(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
