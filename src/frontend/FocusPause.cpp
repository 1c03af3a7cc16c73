/*
 * Turns the window's loss and return of focus into one hold on the game, whose own flag keeps
 * repeated events from acting twice.
 */
#include "frontend/FocusPause.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"

namespace rl {

void FocusPause::focusLost(Engine& engine) {
  const RenderWorld* world = engine.service<RenderWorld>();
  // Without a render world the default window settings decide.
  const bool pauseOnFocusLoss = world != nullptr ? world->windowSettings().pauseOnFocusLoss
                                                 : WindowSettings{}.pauseOnFocusLoss;
  if (hold_.holding() || !pauseOnFocusLoss) {
    return;
  }
  hold_.hold(engine);
  Log::info("window: focus lost, the game waits");
}

void FocusPause::focusGained(Engine& engine) {
  // The setting is not asked again here, so a hold already taken always ends.
  if (!hold_.holding()) {
    return;
  }
  hold_.letGo(engine);
  Log::info("window: focus back, the game goes on");
}

}  // namespace rl
