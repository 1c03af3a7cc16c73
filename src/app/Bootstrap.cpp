#include "app/Bootstrap.h"

#include "GameComponents.h"
#include "app/DemoTicker.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"

namespace rl {

void bootstrap(Engine& engine, const LaunchOptions& options) {
  (void)options;
  registerPlatformComponents(engine.registry());
  registerGameComponents(engine.registry());
  engine.registry().add<DemoTicker>();
}

}  // namespace rl
