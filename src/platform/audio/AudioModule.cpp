#include "platform/PlatformModules.h"

namespace rl {

void installAudio(Engine& engine, const PlatformOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace rl
