/*
 * Saves the time scale and the sound's pause, stops both, and later gives each back on its own.
 */
#include "frontend/GameHold.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"

namespace rl {

void GameHold::hold(Engine& engine) {
  // A second hold would save the stopped values as the ones to restore.
  if (holding_) {
    return;
  }
  holding_ = true;
  timeScaleBefore_ = engine.time().timeScale;
  soundPausedBefore_ = AudioListener::pause(engine);
  engine.time().timeScale = 0;
  AudioListener::setPause(engine, true);
}

void GameHold::letGo(Engine& engine) {
  if (!holding_) {
    return;
  }
  holding_ = false;
  // Saved 0.5 and still 0: back to 0.5; set to 1 meanwhile: 1 stays.
  if (engine.time().timeScale == 0) {
    engine.time().timeScale = timeScaleBefore_;
  }
  if (AudioListener::pause(engine)) {
    AudioListener::setPause(engine, soundPausedBefore_);
  }
}

}  // namespace rl
