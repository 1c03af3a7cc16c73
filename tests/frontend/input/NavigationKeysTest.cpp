/*
 * Feeds hand-built SDL events to NavigationKeys and checks three things: the moves that come back,
 * whether the event counts as taken, and how a held move repeats as frame time is added. A table
 * then checks interfaceTakesKeys against situations in and out of a mission. The last test sends
 * key events through a DeviceLayer on a live engine and looks at both possible ends for Space, the
 * focused button and the game's Jump. NavigationKeys remembers what is held between events, so the
 * order of events within a test matters.
 */
#include "frontend/input/NavigationKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frontend/input/BindingEditor.h"
#include "frontend/input/Bindings.h"
#include "frontend/input/DeviceLayer.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiFixture.h"

namespace rl {
namespace {

// The key is named by its scancode alone; the key symbol stays zero, so a lookup by symbol would
// find nothing here.
SDL_Event key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Uses the same joystick id as stick(), so button and axis events appear to come from one pad.
SDL_Event padButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 4;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Takes a deflection from -1 to 1 and scales it to SDL's 16-bit range: 0.3 becomes 9830 and -1
// becomes -32767. A value outside that range would not fit the Sint16.
SDL_Event stick(SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 4;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(std::lround(value * 32767));
  return e;
}

/// The game's own table, with the interface taking the keys.
class NavigationKeysTest : public ::testing::Test {
 protected:
  // The bindings come from the game's data directory, so a change to the table there can change
  // what these tests see.
  NavigationKeysTest() : keys(Bindings::load(RIDGELINE_DATA_ROOT, {})) { keys.setActive(true); }
  // Returns the moves of this one event, starting from an empty list. The result of handle() goes
  // to `taken` when the caller asks for it.
  std::vector<NavAction> feed(const SDL_Event& e, bool* taken = nullptr) {
    std::vector<NavAction> moves;
    const bool t = keys.handle(e, moves);
    if (taken != nullptr) {
      *taken = t;
    }
    return moves;
  }
  /// The times (seconds after the press) of the moves made while held for `seconds` at
  /// `step` a frame.
  std::vector<float> repeatsOver(float seconds, float step) {
    std::vector<float> at;
    // The first update comes one step after the press. The small slack keeps rounding in the
    // summed time from losing the last frame.
    for (float t = step; t <= seconds + 1e-4f; t += step) {
      std::vector<NavAction> moves;
      keys.update(step, moves);
      // Notes the time once per move, so a frame that gave two moves would appear twice and fail
      // the size checks.
      for (size_t i = 0; i < moves.size(); ++i) {
        at.push_back(t);
      }
    }
    return at;
  }

  NavigationKeys keys;
};

TEST_F(NavigationKeysTest, TheTablesKeysAndPadButtonsMoveAndSubmit) {
  using A = NavAction;
  // `moves` and `taken` describe the first press; what the later events of a case must do is the
  // same in every row.
  struct Case {
    const char* what;
    SDL_Event down, up;
    std::vector<NavAction> moves;
    bool taken;
  };
  const Case cases[] = {
      {"up arrow", key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_UP, false), {A::Up}, true},
      {"left arrow", key(SDL_SCANCODE_LEFT, true), key(SDL_SCANCODE_LEFT, false), {A::Left}, true},
      {"tab", key(SDL_SCANCODE_TAB, true), key(SDL_SCANCODE_TAB, false), {A::Next}, true},
      {"shift+tab",
       key(SDL_SCANCODE_TAB, true, KMOD_LSHIFT),
       key(SDL_SCANCODE_TAB, false),
       {A::Previous},
       true},
      {"enter", key(SDL_SCANCODE_RETURN, true), key(SDL_SCANCODE_RETURN, false), {A::Submit}, true},
      {"keypad enter",
       key(SDL_SCANCODE_KP_ENTER, true),
       key(SDL_SCANCODE_KP_ENTER, false),
       {A::Submit},
       true},
      {"space", key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false), {A::Submit}, true},
      {"pad a",
       padButton(SDL_CONTROLLER_BUTTON_A, true),
       padButton(SDL_CONTROLLER_BUTTON_A, false),
       {A::Submit},
       true},
      {"d-pad down",
       padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
       padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
       {A::Down},
       true},
      {"d-pad right",
       padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true),
       padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false),
       {A::Right},
       true},
      {"W is the game's", key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_W, false), {}, false},
      {"escape is the game's back key",
       key(SDL_SCANCODE_ESCAPE, true),
       key(SDL_SCANCODE_ESCAPE, false),
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool taken = false;
    EXPECT_EQ(feed(c.down, &taken), c.moves);
    EXPECT_EQ(taken, c.taken);
    // This event does not carry SDL's repeat flag, so it passes only if NavigationKeys itself
    // remembers that the key is down.
    EXPECT_TRUE(feed(c.down).empty()) << "a second down while held is no new move";
    EXPECT_TRUE(feed(c.up, &taken).empty());
    EXPECT_FALSE(taken) << "a key coming up always reaches the game";
  }
  bool taken = false;
  // Down is pressed first and left held, so the next event is a true system repeat. It must still
  // be taken, although it makes no move.
  feed(key(SDL_SCANCODE_DOWN, true));
  EXPECT_TRUE(feed(key(SDL_SCANCODE_DOWN, true, KMOD_NONE, true), &taken).empty())
      << "the system's key repeat is not a move";
  EXPECT_TRUE(taken);
}

TEST_F(NavigationKeysTest, TheLeftStickMovesOncePerPushPastItsThreshold) {
  using A = NavAction;
  struct Step {
    SDL_GameControllerAxis axis;
    float value;
    std::vector<NavAction> moves;
  };
  // The rows are one sequence, not separate cases: an axis keeps its last value while the other
  // moves. In the seventh row y is still at -0.9, so x at -1.0 wins and the move changes from Up
  // to Left.
  const Step steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 0.3f, {}},          // inside the threshold
      {SDL_CONTROLLER_AXIS_LEFTX, 0.8f, {A::Right}},  // pushed right
      {SDL_CONTROLLER_AXIS_LEFTX, 0.9f, {}},          // still right
      {SDL_CONTROLLER_AXIS_LEFTY, 0.2f, {}},          // a little down: still right
      {SDL_CONTROLLER_AXIS_LEFTX, 0.1f, {}},          // back to the middle
      {SDL_CONTROLLER_AXIS_LEFTY, -0.9f, {A::Up}},    // SDL's y grows downwards
      {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, {A::Left}},  // further left than up
      {SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, {}},         // the look stick does not navigate
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "axis " << s.axis << " at " << s.value);
    bool taken = true;
    EXPECT_EQ(feed(stick(s.axis, s.value), &taken), s.moves);
    EXPECT_FALSE(taken) << "the game's stick keeps following the pad";
  }
}

// Keys, pad buttons and the stick share one timing, a delay of 0.4 s and then 0.12 s between
// moves, whatever the frame rate.
TEST_F(NavigationKeysTest, AHeldMoveRepeatsAfterTheDelayThenAtEveryInterval) {
  struct Case {
    const char* what;
    SDL_Event down;
    float step;
  };
  const Case cases[] = {
      {"arrow at 60 a second", key(SDL_SCANCODE_DOWN, true), 1.0f / 60},
      {"d-pad at 144 a second", padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true), 1.0f / 144},
      {"stick at 30 a second", stick(SDL_CONTROLLER_AXIS_LEFTX, 1), 1.0f / 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases send no release, so what the case before left held has to be dropped here.
    keys.releaseAll();
    ASSERT_EQ(feed(c.down).size(), 1u);
    // The window closes before the fourth move, due at 0.76 s, which is why exactly three are
    // expected.
    const std::vector<float> at = repeatsOver(0.7f, c.step);
    const float expected[] = {0.4f, 0.52f, 0.64f};
    ASSERT_EQ(at.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      // A move can only show at the end of a frame. At 30 a second, 0.52 s falls inside the
      // sixteenth frame and is seen at 0.533 s, so one step of lateness is allowed.
      EXPECT_NEAR(at[i], expected[i], c.step + 1e-4f);
    }
  }
  keys.releaseAll();
  feed(key(SDL_SCANCODE_RETURN, true));
  EXPECT_TRUE(repeatsOver(1, 1.0f / 60).empty()) << "submit does not repeat";
  feed(key(SDL_SCANCODE_RIGHT, true));
  // One update of 2 s covers the delay and about thirteen intervals, yet must give a single move.
  // Return is still held here and does not get in the way.
  EXPECT_EQ(repeatsOver(2, 2).size(), 1u) << "a long frame gives one move, not a burst";
  feed(key(SDL_SCANCODE_RIGHT, false));
  EXPECT_TRUE(repeatsOver(1, 1.0f / 60).empty()) << "letting go stops the repeat";
}

TEST(InterfaceTakesKeysTest, OnlyWhileNoMissionRunsAndTheWindowHasTheKeys) {
  struct Case {
    MouseCapture::Situation now;
    bool takes;
  };
  // The flags read in mission, time runs, dialog open, focused. The last row differs from the
  // paused mission only in focus, which shows that focus is needed even when the interface would
  // otherwise take the keys.
  const Case cases[] = {
      {{false, true, false, true}, true},    // the menu
      {{true, true, false, true}, false},    // a mission running: Space jumps
      {{true, false, false, true}, true},    // a mission held by its pause or end panel
      {{false, true, true, true}, false},    // a host screen has the keys
      {{true, false, false, false}, false},  // the window in the background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.now.inMission << c.now.timeRuns << c.now.dialogOpen << c.now.focused);
    EXPECT_EQ(interfaceTakesKeys(c.now), c.takes);
  }
}

// The devices layer on a screen with one button: where Space goes, in the menu, in a
// running mission and in a paused one.
class DeviceLayerNavigation : public test::UiFixture {
 protected:
  DeviceLayerNavigation() { installInput(engine, PlatformOptions{}); }
  // Loads the same screen under a chosen build index, which is what makes it a menu (0) or a
  // mission (1) in the test below. A failed ASSERT leaves only this helper, before the frame is
  // run; the calling test goes on.
  void loadAs(int buildIndex) {
    ASSERT_TRUE(engine.scenes().loadSceneText("test", R"({"name": "Screen", "objects": [
      {"name": "GP_Manager", "components": [{"type": "Receiver"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Resume", "components": [{"type": "RectTransform"},
          {"type": "Button", "fields": {"onClick": [{"target": "/GP_Manager",
            "component": "Receiver", "method": "Pause"}]}}]}]}]})",
                                              buildIndex));
    engine.frame();
  }
};

TEST_F(DeviceLayerNavigation, SpaceUsesTheFocusedButtonUnlessAMissionRuns) {
  struct Case {
    const char* where;
    int buildIndex;
    float timeScale;
    bool pressed, jumped;
  };
  const Case cases[] = {
      {"menu", 0, 1, true, false},
      {"mission running", 1, 1, false, true},
      {"mission paused", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    loadAs(c.buildIndex);
    engine.time().timeScale = c.timeScale;
    // A new layer for each case, so no held key or shown focus carries over from the one before.
    DeviceLayer layer(std::make_shared<BindingEditor>(Bindings::loadGame(RIDGELINE_DATA_ROOT),
                                                      Bindings::load(RIDGELINE_DATA_ROOT, {})),
                      [] { return false; });
    layer.onEvent(engine, key(SDL_SCANCODE_DOWN, true));  // shows the focus
    layer.onEvent(engine, key(SDL_SCANCODE_DOWN, false));
    // The layer takes Space in all three rows; the two checks after the frame tell where it went.
    EXPECT_TRUE(layer.onEvent(engine, key(SDL_SCANCODE_SPACE, true)));
    engine.frame();
    // The count is for this case alone, since loadAs has brought in a new Receiver.
    EXPECT_EQ(at<test::Receiver>("/GP_Manager").count, c.pressed ? 1 : 0);
    EXPECT_EQ(engine.service<Input>()->getButton("Jump"), c.jumped);
    layer.onEvent(engine, key(SDL_SCANCODE_SPACE, false));
    engine.frame();
    EXPECT_FALSE(engine.service<Input>()->getButton("Jump"));
    // The engine is shared by the cases, so the paused row's zero must not last beyond its turn.
    engine.time().timeScale = 1;
  }
}

}  // namespace
}  // namespace rl
