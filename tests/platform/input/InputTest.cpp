/*
 * Checks how presses, axis values and key events, written at arbitrary moments, become a steady
 * picture the game reads during a frame. Writes are held back until the next frame starts; that
 * frame then shows the down or up edge, and later frames show just the held state. Touch buttons
 * and joysticks are tested as writers into the same named buttons and axes. The tests therefore
 * alternate between writing input, running a frame and reading the result.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputNames.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"

namespace rl {
namespace {

/// What a button looked like to the game during one frame.
struct Seen {
  // The order matters, since the constants below fill these by position: held, went down, went up.
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};

/// Reads "Fire" the way a game component does, in its update.
class FireWatcher : public Component {
 public:
  static constexpr const char* kTypeName = "FireWatcher";
  std::vector<bool> downs;
  // Adds one entry per update, so the index in the list is the number of frames since the
  // component was added.
  void update() override { downs.push_back(engine().service<Input>()->getButtonDown("Fire")); }
};

class InputTest : public ::testing::Test {
 protected:
  InputTest() { installInput(engine, options); }

  Input& input() { return *engine.service<Input>(); }

  /// Runs one frame and reads the button as the game would during it.
  Seen frame(std::string_view name) {
    engine.frame();
    return {input().getButton(name), input().getButtonDown(name), input().getButtonUp(name)};
  }

  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

constexpr Seen kReleased{false, false, false};
// A button counts as held in the frame it goes down, but no longer in the frame it goes up.
constexpr Seen kWentDown{true, true, false};
constexpr Seen kHeld{true, false, false};
constexpr Seen kWentUp{false, false, true};

TEST_F(InputTest, PressIsSeenDownForOneFrameAndHeldUntilRelease) {
  input().press("Fire");
  EXPECT_EQ(input().getButton("Fire"), false) << "nothing changes before the frame starts";
  EXPECT_EQ(frame("Fire"), kWentDown);
  EXPECT_EQ(frame("Fire"), kHeld);
  EXPECT_EQ(frame("Fire"), kHeld);
  input().release("Fire");
  EXPECT_EQ(frame("Fire"), kWentUp);
  EXPECT_EQ(frame("Fire"), kReleased);
}

TEST_F(InputTest, ComponentsSeeThePressDuringTheirUpdate) {
  auto& watcher = engine.createObject("Watcher").addComponent<FireWatcher>();
  // This frame runs before the press and gives the first false. The next two give true for the
  // edge, then false although the button is still held.
  engine.frame();
  input().press("Fire");
  engine.runFrames(2);
  EXPECT_EQ(watcher.downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsHeldForOneFrame) {
  input().press("Zoom");
  input().release("Zoom");
  // The release is put off by one frame. If both took effect together, a game polling once per
  // frame would miss a quick click.
  EXPECT_EQ(frame("Zoom"), kWentDown);
  EXPECT_EQ(frame("Zoom"), kWentUp);
  EXPECT_EQ(frame("Zoom"), kReleased);

  // A tap behaves like the press and release pair above.
  input().tap("Reload");
  EXPECT_EQ(frame("Reload"), kWentDown);
  EXPECT_EQ(frame("Reload"), kWentUp);
}

TEST_F(InputTest, PressingAgainBeforeAnEarlyReleaseKeepsTheButtonHeld) {
  input().press("Jump");
  input().release("Jump");
  // The second press cancels the waiting release, so the next frame shows the button held and not
  // going up.
  input().press("Jump");
  EXPECT_EQ(frame("Jump"), kWentDown);
  EXPECT_EQ(frame("Jump"), kHeld);
}

TEST_F(InputTest, RepeatedPressOrStrayReleaseMakesNoExtraEdge) {
  // Releasing a button that is not down leaves nothing behind: no up edge now, and no release
  // waiting to cut short a later press.
  input().release("Crouch");
  EXPECT_EQ(frame("Crouch"), kReleased);
  input().press("Crouch");
  // Run only to get past the down edge, so that the repeated press meets a button already held.
  frame("Crouch");
  input().press("Crouch");
  EXPECT_EQ(frame("Crouch"), kHeld);
}

TEST_F(InputTest, ButtonsAreIndependent) {
  input().press("Lean Left");
  engine.frame();
  EXPECT_TRUE(input().getButton("Lean Left"));
  EXPECT_FALSE(input().getButton("Lean Right"));
}

TEST_F(InputTest, AxisKeepsItsValueFromTheNextFrameOn) {
  input().setAxis("Joystick Move X", 0.5f);
  EXPECT_EQ(input().getAxis("Joystick Move X"), 0.0f);
  engine.frame();
  EXPECT_EQ(input().getAxis("Joystick Move X"), 0.5f);
  // No new value is written before this frame, which shows that an axis keeps its value and does
  // not fall back to zero.
  engine.frame();
  EXPECT_EQ(input().getAxis("Joystick Move X"), 0.5f);
  // Two writes before one frame replace each other and are not added: the result is 0.25, not
  // -0.75.
  input().setAxis("Joystick Move X", -1.0f);
  input().setAxis("Joystick Move X", 0.25f);
  engine.frame();
  EXPECT_EQ(input().getAxis("Joystick Move X"), 0.25f) << "the last value written wins";
  EXPECT_EQ(input().getAxis("Joystick Move Y"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsReleasedOrZeroAndAreLoggedOnce) {
  LogCapture log;
  input().press("Fier");
  input().setAxis("Mouse Z", 1.0f);
  engine.frame();
  EXPECT_FALSE(input().getButton("Fier"));
  EXPECT_FALSE(input().getButtonDown("Fier"));
  EXPECT_EQ(input().getAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(input().getAxis("Mouse Z"), 0.0f);
  // The name was used in one write and two reads, yet it is logged a single time, so a typo in
  // code that runs every frame does not fill the log.
  EXPECT_EQ(log.count("\"Fier\""), 1);
  EXPECT_EQ(log.count("\"Mouse Z\""), 1);
  EXPECT_FALSE(input().getButton("fire")) << "names are matched exactly";
}

TEST_F(InputTest, EveryGameControlNameIsKnown) {
  const std::string_view buttons[] = {"Fire",
                                      "Zoom",
                                      "Reload",
                                      "Fire Mode",
                                      "Toggle Deadzone Aiming",
                                      "Select Weapon 0",
                                      "Select Weapon 9",
                                      "Select Previous Weapon",
                                      "Back"};
  for (std::string_view name : buttons) {
    // A lookup gives an index from 0 up, or -1 for a name it does not know. Buttons and axes are
    // looked up separately, so a name valid for one can be unknown to the other.
    EXPECT_GE(InputNames::buttonIndex(name), 0) << name;
  }
  const std::string_view axes[] = {"Joystick Move X",    "Joystick Look Y", "Mouse X",
                                   "Mouse Scroll Wheel", "Xbox R Trigger",  "Xbox Dpad Y"};
  for (std::string_view name : axes) {
    EXPECT_GE(InputNames::axisIndex(name), 0) << name;
  }
  EXPECT_EQ(InputNames::buttonIndex("Mouse X"), -1) << "axes are not buttons";
}

TEST_F(InputTest, BackKeyClickIsSeenInOneFrameOnly) {
  // Unlike a button tap, which is spread over two frames, a key tap shows its down and up edges in
  // the same frame and never reads as held.
  input().tapKey(Key::Escape);
  EXPECT_FALSE(input().backPressed());
  engine.frame();
  EXPECT_TRUE(input().getKeyDown(Key::Escape));
  EXPECT_TRUE(input().getKeyUp(Key::Escape));
  EXPECT_TRUE(input().backPressed());
  EXPECT_FALSE(input().getKey(Key::Escape));
  engine.frame();
  EXPECT_FALSE(input().backPressed());
  EXPECT_FALSE(input().getKeyDown(Key::Escape));
}

TEST_F(InputTest, BackKeyHeldIsReleasedOnTheFrameAfterLettingGo) {
  input().pressKey(Key::Escape);
  engine.frame();
  EXPECT_TRUE(input().getKeyDown(Key::Escape));
  // Back acts when the key is let go, not when it goes down, so holding it triggers nothing yet.
  EXPECT_FALSE(input().backPressed());
  engine.frame();
  EXPECT_TRUE(input().getKey(Key::Escape));
  input().releaseKey(Key::Escape);
  engine.frame();
  EXPECT_TRUE(input().backPressed());
  engine.frame();
  EXPECT_FALSE(input().backPressed());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  input().press("Fire");
  input().press("Forward");
  input().pressKey(Key::Escape);
  input().setAxis("Mouse X", 3.0f);
  engine.frame();
  input().releaseAll();
  // The up edges belong to this frame. The helper on the next line runs a second one, which is why
  // "Fire" is already fully released there.
  engine.frame();
  EXPECT_EQ(frame("Fire"), kReleased);
  EXPECT_FALSE(input().getButton("Forward"));
  EXPECT_FALSE(input().getKey(Key::Escape));
  EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);
}

TEST(InputPlatformTest, PlatformNameComesFromTheOptions) {
  struct Case {
    std::string given, expected;
    bool logged;
  };
  // A name that is not recognised, here "ios", falls back to "desktop" with a log entry; the two
  // known names pass silently.
  const Case cases[] = {
      {"desktop", "desktop", false}, {"android", "android", false}, {"ios", "desktop", true}};
  for (const Case& c : cases) {
    LogCapture log;
    Engine engine(EngineConfig{RIDGELINE_TEST_DATA, 7});
    PlatformOptions options;
    options.platformName = c.given;
    installInput(engine, options);
    EXPECT_EQ(engine.service<Input>()->platformName(), c.expected) << c.given;
    EXPECT_EQ(engine.service<Input>()->isAndroid(), c.expected == "android");
    EXPECT_EQ(log.contains("\"ios\""), c.logged) << c.given;
  }
}

TEST_F(InputTest, TouchButtonFeedsItsNamedButton) {
  SceneObject& object = engine.createObject("FireButton");
  auto& button = object.addComponent<TouchButton>();
  button.buttonName = "Fire";

  button.pointerDown();
  EXPECT_EQ(frame("Fire"), kWentDown);
  button.pointerUp();
  EXPECT_EQ(frame("Fire"), kWentUp);

  // The click is reached by its method name, as text; call() returns true when the method was
  // found. It acts as a tap, giving a down frame and then an up frame.
  ASSERT_TRUE(button.call("Click"));
  EXPECT_EQ(frame("Fire"), kWentDown);
  EXPECT_EQ(frame("Fire"), kWentUp);
}

TEST_F(InputTest, HidingATouchButtonUnderTheFingerReleasesIt) {
  SceneObject& object = engine.createObject("JumpButton");
  auto& button = object.addComponent<TouchButton>();
  button.buttonName = "Jump";
  button.pointerDown();
  frame("Jump");
  // A hidden button may get no pointer-up event, so deactivating it has to release the press, or
  // "Jump" would stay held.
  object.setActive(false);
  EXPECT_EQ(frame("Jump"), kWentUp);
  EXPECT_FALSE(button.pressed());
}

TEST_F(InputTest, TouchJoystickWritesDeflectionClampedToOne) {
  SceneObject& object = engine.createObject("MoveStick");
  auto& stick = object.addComponent<TouchJoystick>();
  stick.axisX = "Joystick Move X";
  stick.axisY = "Joystick Move Y";
  stick.radius = 100;

  // Deflection is the drag offset divided by the radius: 50 / 100 gives 0.5 and -25 / 100 gives
  // -0.25.
  stick.drag({50, -25});
  engine.frame();
  EXPECT_FLOAT_EQ(input().getAxis("Joystick Move X"), 0.5f);
  EXPECT_FLOAT_EQ(input().getAxis("Joystick Move Y"), -0.25f);

  // This offset is 500 long, five times the radius, so it is shortened to (60, 80) and gives 0.6
  // and 0.8. Scaling the whole vector keeps its direction; clamping each axis alone would give 1
  // and 1.
  stick.drag({300, 400});
  engine.frame();
  EXPECT_FLOAT_EQ(input().getAxis("Joystick Move X"), 0.6f);
  EXPECT_FLOAT_EQ(input().getAxis("Joystick Move Y"), 0.8f);

  ASSERT_TRUE(stick.call("PointerUp"));
  engine.frame();
  EXPECT_EQ(input().getAxis("Joystick Move X"), 0.0f);
  EXPECT_EQ(input().getAxis("Joystick Move Y"), 0.0f);
}

TEST_F(InputTest, TouchJoystickWithoutRadiusIsLoggedAndIgnored) {
  SceneObject& object = engine.createObject("LookStick");
  auto& stick = object.addComponent<TouchJoystick>();
  stick.axisX = "Joystick Look X";
  stick.axisY = "Joystick Look Y";
  LogCapture log;
  // The radius is the divisor, so without one the drag is dropped and the axis keeps its zero. The
  // message names the object's path, which helps find the faulty stick in a scene.
  stick.drag({10, 10});
  engine.frame();
  EXPECT_TRUE(log.contains("/LookStick: TouchJoystick.radius"));
  EXPECT_EQ(input().getAxis("Joystick Look X"), 0.0f);
}

}  // namespace
}  // namespace rl
