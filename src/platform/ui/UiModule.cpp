#include "platform/PlatformModules.h"

namespace rl {

void installUi(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
