#include <memory>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace rl {

void installHost(Engine& engine, const PlatformOptions& options) {
  // No native host exists on this build: the game talks to the simulated desktop host.
  HostMode mode = HostMode::Ask;
  if (auto parsed = parseHostMode(options.hostMode)) {
    mode = *parsed;
  } else {
    Log::warning("host mode \"{}\" is not auto-success, auto-fail or ask; using ask",
                 options.hostMode);
  }
  engine.addService<Host>(std::make_unique<DesktopHost>(mode));
}

}  // namespace rl
