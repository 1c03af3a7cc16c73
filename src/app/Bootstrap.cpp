/*
 * Turns launch options into a populated engine: platform services come first, then the app's own
 * services and component types, and finally the language and the player's starting state.
 */
#include "app/Bootstrap.h"

#include "GameComponents.h"
#include "app/ArsenalUnlock.h"
#include "app/DemoTicker.h"
#include "app/StoredDesktopSettings.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "state/PlayerPref.h"
#include "text/Languages.h"
#include "text/SystemLanguage.h"
#include "text/TextComponents.h"

namespace rl {

void bootstrap(Engine& engine, const LaunchOptions& options) {
  // Set ahead of Languages::Init, which chooses the language further down.
  setSystemLanguageOverride(options.platform.language);
  installPlatform(engine, options.platform);
  // Without a RenderWorld service there is nothing to configure, so both window options are
  // dropped.
  if (RenderWorld* world = engine.service<RenderWorld>()) {
    world->setWindowSettings(options.window);
    world->setWindowOverrides(options.windowOverrides);
  }
  engine.addService<StoredDesktopSettings>();
  if (options.allWeapons) {
    engine.addService<ArsenalUnlock>();
  }
  registerGameComponents(engine.registry());
  registerTextComponents(engine.registry());
  engine.registry().add<DemoTicker>();
  // The language is chosen and its string table loaded; the game state record's texts
  // come from it.
  Languages::Init(engine);
  PlayerPref::resetToStartValues();
}

}  // namespace rl
