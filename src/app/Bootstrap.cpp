#include "app/Bootstrap.h"

#include "GameComponents.h"
#include "app/DemoTicker.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"

namespace rl {

void bootstrap(Engine& engine, const LaunchOptions& options) {
  installPlatform(engine, options.platform);
  registerGameComponents(engine.registry());
  engine.registry().add<DemoTicker>();
}

}  // namespace rl
