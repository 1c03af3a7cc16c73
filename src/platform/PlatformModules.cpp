#include "platform/PlatformModules.h"

namespace rl {

void installPlatform(Engine& engine, const PlatformOptions& options) {
  // Input and host answers are read first in the frame; physics runs in the fixed step;
  // navigation, render data, audio and animation advance after the updates; tweens in
  // their own phase.
  installInput(engine, options);
  installHost(engine, options);
  installPrefs(engine, options);
  installResources(engine, options);
  installPhysics(engine, options);
  installNavigation(engine, options);
  installTerrain(engine, options);
  installRender(engine, options);
  installAudio(engine, options);
  installAnimation(engine, options);
  installUi(engine, options);
  installMinimap(engine, options);
  installPool(engine, options);
}

}  // namespace rl
