/*
 * Checks that losing the window's focus stops game time and sound, and that regaining it puts back
 * what was there before. `FocusPause` keeps the hold between the two calls, while the time scale
 * and the sound pause live in the engine, where the game can change them too. The tests therefore
 * set the engine's state, lose focus, perhaps change something, regain focus and compare.
 */
#include <gtest/gtest.h>

#include "frontend/FocusPause.h"
#include "platform/PlatformModules.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rl {
namespace {

class FocusPauseTest : public ::testing::Test {
 protected:
  FocusPauseTest() {
    PlatformOptions options;
    options.memorySave = true;
    installPlatform(engine, options);
  }
  void settle(bool pauseOnFocusLoss) {
    WindowSettings s;
    s.pauseOnFocusLoss = pauseOnFocusLoss;
    engine.service<RenderWorld>()->setWindowSettings(s);
  }
  float timeScale() { return engine.time().timeScale; }
  bool soundPaused() { return AudioListener::pause(engine); }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 3}};
  FocusPause focus;
};

TEST_F(FocusPauseTest, LosingFocusHoldsTimeAndSoundUntilItComesBack) {
  // A scale other than 1 tells putting the old value back from merely resetting it to normal
  // speed.
  engine.time().timeScale = 0.5f;  // bullet time
  focus.focusLost(engine);
  EXPECT_TRUE(focus.holding());
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(soundPaused());
  engine.runFrames(3);
  EXPECT_EQ(engine.time().time, 0) << "no game time passes in the background";
  // Were the held state saved again here, the scale to return to would become 0 and the game would
  // stay frozen after focus came back.
  focus.focusLost(engine);  // a second loss changes nothing
  focus.focusGained(engine);
  EXPECT_FALSE(focus.holding());
  EXPECT_EQ(timeScale(), 0.5f);
  EXPECT_FALSE(soundPaused());
}

// What the game did for itself stays as the game left it.
TEST_F(FocusPauseTest, TheGamesOwnPauseAndResumeOutlastTheHold) {
  struct Case {
    const char* what;
    float scaleBefore;
    bool soundPausedBefore;
    float scaleSetMeanwhile;  // < 0: untouched
    float scaleAfter;
    bool soundPausedAfter;
  };
  const Case cases[] = {
      {"paused by the game before", 0, true, -1, 0, true},
      {"resumed by a script while in the background", 1, false, 1, 1, false},
      {"running normally", 1, false, -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new hold for each case carries nothing over from the last one. The engine is shared, so
    // both of its values are set before focus is lost.
    FocusPause hold;
    engine.time().timeScale = c.scaleBefore;
    AudioListener::setPause(engine, c.soundPausedBefore);
    hold.focusLost(engine);
    if (c.scaleSetMeanwhile >= 0) {
      engine.time().timeScale = c.scaleSetMeanwhile;
    }
    hold.focusGained(engine);
    EXPECT_EQ(timeScale(), c.scaleAfter);
    EXPECT_EQ(soundPaused(), c.soundPausedAfter);
  }
}

TEST_F(FocusPauseTest, SwitchedOffTheGameKeepsRunningInTheBackground) {
  // The other tests leave this setting alone and rely on pausing being on by default.
  settle(false);
  focus.focusLost(engine);
  EXPECT_FALSE(focus.holding());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(soundPaused());
}

}  // namespace
}  // namespace rl
