#include "frontend/FocusPause.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"

namespace rl {

void FocusPause::focusLost(Engine& engine) {
  const RenderWorld* world = engine.service<RenderWorld>();
  const bool pauseOnFocusLoss = world != nullptr ? world->windowSettings().pauseOnFocusLoss
                                                 : WindowSettings{}.pauseOnFocusLoss;
  if (holding_ || !pauseOnFocusLoss) {
    return;
  }
  holding_ = true;
  timeScaleBefore_ = engine.time().timeScale;
  soundPausedBefore_ = AudioListener::pause(engine);
  engine.time().timeScale = 0;
  AudioListener::setPause(engine, true);
  Log::info("window: focus lost, the game waits");
}

void FocusPause::focusGained(Engine& engine) {
  if (!holding_) {
    return;
  }
  holding_ = false;
  // Only what is still as this hold left it goes back.
  if (engine.time().timeScale == 0) {
    engine.time().timeScale = timeScaleBefore_;
  }
  if (AudioListener::pause(engine)) {
    AudioListener::setPause(engine, soundPausedBefore_);
  }
  Log::info("window: focus back, the game goes on");
}

}  // namespace rl
