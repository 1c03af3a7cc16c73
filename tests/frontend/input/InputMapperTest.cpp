/*
 * Feeds made-up SDL events to an InputMapper and reads the outcome through Input, as game code
 * would. handle notes what each device holds as the events come in, writeAxes turns the sticks,
 * walking keys and mouse movement into axis values, and the engine's frame brings them to the
 * reader, so a check counts only after frame(). What is held lasts from one frame to the next,
 * while mouse movement and wheel notches are used up by one. setLook decides whether the mouse
 * belongs to the game or to the interface.
 */
#include "frontend/input/InputMapper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/input/Bindings.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace rl {
namespace {

// SDL reports a key held down as further key-down events with the repeat field set, which is what
// the third argument imitates.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event mouseButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  return e;
}

// SDL counts yrel downwards on the screen, so a negative dy is a movement up.
SDL_Event mouseMotion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event wheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// A stick's axis runs to 32767 at full, and on the vertical ones negative is up. The pad's id goes
// along because the mapper keeps what each pad holds and can drop it by id.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

/// The game's own binding table fed with made-up events; each `frame` writes the axes
/// and runs one engine frame, so the kit shows what the game would read.
class InputMapperTest : public ::testing::Test {
 protected:
  // Only the input module is needed. It must be installed before the first event, as input()
  // dereferences the service without a check.
  InputMapperTest() {
    installInput(engine, PlatformOptions{});
    mapper = InputMapper(Bindings::load(RIDGELINE_DATA_ROOT, {}));
  }
  Input& input() { return *engine.service<Input>(); }
  void feed(const SDL_Event& e) { mapper.handle(e, input()); }
  void frame() {
    // The axes are written before the engine's frame, so that the checks after it read this
    // frame's values.
    mapper.writeAxes(input());
    engine.frame();
  }
  Vec2 move() { return {input().getAxis("Joystick Move X"), input().getAxis("Joystick Move Y")}; }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 1}};
  InputMapper mapper;
};

TEST_F(InputMapperTest, KeysHoldTheirControlsUntilLetGo) {
  feed(key(SDL_SCANCODE_R, true));
  feed(key(SDL_SCANCODE_R, true, true));  // the key's repeat
  frame();
  EXPECT_TRUE(input().getButtonDown("Reload"));
  frame();
  EXPECT_TRUE(input().getButton("Reload")) << "held while the key is down";
  EXPECT_FALSE(input().getButtonDown("Reload")) << "a repeat is not a new press";
  feed(key(SDL_SCANCODE_R, false));
  frame();
  EXPECT_TRUE(input().getButtonUp("Reload"));
  EXPECT_FALSE(input().getButton("Reload"));

  // A key and a pad button on one control: it stays held until the last lets go.
  feed(key(SDL_SCANCODE_SPACE, true));
  // The key comes up while the pad button is still down, so Jump must survive the first release
  // and end with the second.
  feed(padButton(3, SDL_CONTROLLER_BUTTON_A, true));
  feed(key(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_TRUE(input().getButton("Jump"));
  feed(padButton(3, SDL_CONTROLLER_BUTTON_A, false));
  frame();
  EXPECT_FALSE(input().getButton("Jump"));

  feed(key(SDL_SCANCODE_ESCAPE, true));
  frame();
  EXPECT_TRUE(input().getKeyDown(Key::Escape)) << "Escape is the back key";
  feed(key(SDL_SCANCODE_ESCAPE, false));
  // The two ends of a press are read differently: getKeyDown while Escape goes down, backPressed
  // once it has come up.
  frame();
  EXPECT_TRUE(input().backPressed());
}

TEST_F(InputMapperTest, WasdWalksAndShiftRunsAtFullStick) {
  const float walk = mapper.bindings().walkStick;
  // Were walking already at full stick, the Shift cases could not be told from the others.
  ASSERT_LT(walk, 1.0f);
  struct Case {
    std::vector<SDL_Scancode> held;
    Vec2 stick;
  };
  // Shares the walking length between two axes: with a walkStick of 0.5 each gets about 0.354, and
  // the two together are still 0.5 long, so walking slantwise is no faster.
  const float diagonal = walk / std::sqrt(2.0f);
  // Opposite keys cancel out, and Shift alone moves nothing: it only lengthens a direction that is
  // there. With either Shift a diagonal has length 1, hence 0.7071 on each axis.
  const Case cases[] = {
      {{SDL_SCANCODE_W}, {0, walk}},
      {{SDL_SCANCODE_S}, {0, -walk}},
      {{SDL_SCANCODE_A}, {-walk, 0}},
      {{SDL_SCANCODE_D}, {walk, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {diagonal, diagonal}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT}, {0, 1}},
      {{SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_RSHIFT}, {-0.7071f, -0.7071f}},
      {{SDL_SCANCODE_LSHIFT}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.held));
    for (SDL_Scancode k : c.held) {
      feed(key(k, true));
    }
    frame();
    EXPECT_NEAR(move().x, c.stick.x, 1e-4f);
    EXPECT_NEAR(move().y, c.stick.y, 1e-4f);
    // Everything is let go before the next case, which would otherwise start with these keys still
    // held.
    for (SDL_Scancode k : c.held) {
      feed(key(k, false));
    }
    frame();
    EXPECT_EQ(move(), Vec2(0, 0)) << "letting go centres the stick";
  }
}

TEST_F(InputMapperTest, TheMouseLooksAndShootsOnlyWhileCaptured) {
  const float sensitivity = mapper.bindings().mouseSensitivity;
  feed(mouseMotion(10, 4));
  feed(mouseButton(SDL_BUTTON_LEFT, true));
  frame();
  EXPECT_EQ(input().getAxis("Mouse X"), 0) << "a free mouse points at the interface";
  EXPECT_FALSE(input().getButton("Fire"));

  mapper.setLook(true, input());
  // Movements within one frame add up: 10 + 6 gives 16 across, and 4 - 2 gives 2 down the screen,
  // which reads as -2 because the look axis counts upwards.
  feed(mouseMotion(10, 4));
  feed(mouseMotion(6, -2));
  feed(mouseButton(SDL_BUTTON_RIGHT, true));
  frame();
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 16 * sensitivity);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -2 * sensitivity) << "moving up looks up";
  EXPECT_TRUE(input().getButton("Zoom"));
  // No event comes before this frame, so the movement must have been used up by the last one.
  frame();
  EXPECT_EQ(input().getAxis("Mouse X"), 0) << "a still mouse turns nothing";

  mapper.setLook(false, input());  // paused: the mouse lets go of what it held
  frame();
  EXPECT_FALSE(input().getButton("Zoom"));

  // The look is off here and the wheel still counts, so it does not depend on the mouse being
  // captured.
  feed(wheel(2));
  frame();
  EXPECT_FLOAT_EQ(input().getAxis("Mouse Scroll Wheel"), 2 * mapper.bindings().wheelStep);
  frame();
  EXPECT_EQ(input().getAxis("Mouse Scroll Wheel"), 0);
}

TEST_F(InputMapperTest, InvertedLookTurnsTheMouseAndTheRightStickUpsideDownOnly) {
  const float sensitivity = mapper.bindings().mouseSensitivity;
  mapper.setLook(true, input());
  // Both settings run on the same mapper, so the second pass also shows that the switch works
  // while a pad is in use.
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "as designed");
    mapper.setInvertLook(inverted);
    // The sign expected on the vertical look axes when the player pushes up.
    const float up = inverted ? -1.0f : 1.0f;
    feed(mouseMotion(10, -4));                             // right and up
    feed(padAxis(1, SDL_CONTROLLER_AXIS_RIGHTY, -32767));  // pushed up
    feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -32767));   // walking forward
    frame();
    // The movement of -4 is up the screen: it reads as 4 times the sensitivity as designed and as
    // -4 times when inverted.
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), up * 4 * sensitivity);
    EXPECT_FLOAT_EQ(input().getAxis("Joystick Look Y"), up);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 10 * sensitivity) << "sideways stays";
    EXPECT_FLOAT_EQ(move().y, 1) << "the move stick is not the look";
  }
}

TEST_F(InputMapperTest, PadSticksTriggersAndDpadWithADeadZone) {
  const float dz = mapper.bindings().stickDeadZone;
  // Nine tenths of the way to the edge of the dead zone, so this has to read as nothing.
  feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(dz * 0.9f * 32767)));
  feed(padAxis(1, SDL_CONTROLLER_AXIS_RIGHTY, -32767));
  feed(padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  // A trigger goes from 0 to 32767, so 16384 is half way and reads as 0.5, give or take the
  // rounding.
  feed(padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384));
  feed(padButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  feed(padButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  feed(padButton(1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
  frame();
  EXPECT_EQ(move(), Vec2(0, 0)) << "inside the dead zone the stick is centred";
  EXPECT_FLOAT_EQ(input().getAxis("Joystick Look Y"), 1) << "pushed up looks up";
  EXPECT_FLOAT_EQ(input().getAxis("Xbox R Trigger"), 1);
  EXPECT_NEAR(input().getAxis("Xbox L Trigger"), 0.5f, 1e-3f);
  // The four d-pad buttons are turned into two axes, with left and down negative.
  EXPECT_EQ(input().getAxis("Xbox Dpad X"), -1);
  EXPECT_EQ(input().getAxis("Xbox Dpad Y"), 1);
  EXPECT_TRUE(input().getButton("Throw Grenade"));

  // Past the dead zone the stick rises from 0; pulled back it walks backwards.
  feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0));
  feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767));
  frame();
  EXPECT_NEAR(move().y, -1, 1e-3f);
  // Half way between the dead zone's edge and full. With a dead zone of 0.2 that is 0.6, and (0.6
  // - 0.2) / (1 - 0.2) is 0.5; it is negative because the stick is pulled back.
  feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>((dz + (1 - dz) / 2) * 32767)));
  frame();
  EXPECT_NEAR(move().y, -0.5f, 1e-3f);

  // Unplugged, everything it held goes.
  mapper.padRemoved(1, input());
  frame();
  EXPECT_EQ(move(), Vec2(0, 0));
  EXPECT_EQ(input().getAxis("Xbox R Trigger"), 0);
  EXPECT_EQ(input().getAxis("Joystick Look Y"), 0);
  EXPECT_FALSE(input().getButton("Throw Grenade"));
}

TEST_F(InputMapperTest, ReleasingAllLetsGoOfEveryDevice) {
  mapper.setLook(true, input());
  feed(key(SDL_SCANCODE_W, true));
  feed(key(SDL_SCANCODE_G, true));
  feed(mouseButton(SDL_BUTTON_LEFT, true));
  feed(padAxis(2, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  frame();
  // Fire has to be held at this point, or finding it released below would prove nothing.
  ASSERT_TRUE(input().getButton("Fire"));
  mapper.releaseAll(input());
  frame();
  EXPECT_FALSE(input().getButton("Fire"));
  EXPECT_FALSE(input().getButton("Throw Grenade"));
  EXPECT_EQ(move(), Vec2(0, 0));
  EXPECT_EQ(input().getAxis("Xbox R Trigger"), 0);
  // Keys let go while the window was away come up without a word.
  feed(key(SDL_SCANCODE_G, false));
  // releaseAll already let go of G, so the late key-up finds nothing held and must not show as
  // another release.
  frame();
  EXPECT_FALSE(input().getButtonUp("Throw Grenade"));
}

TEST(DeadZone, CentresInsideAndRisesFromItsEdge) {
  // The length counts and not each axis: (0.1, 0.1) is about 0.141 long, which is inside 0.2.
  EXPECT_EQ(applyDeadZone({0.1f, 0.1f}, 0.2f), Vec2(0, 0));
  // The rest of the way is stretched over the full range: (0.6 - 0.2) / (1 - 0.2) = 0.5, so there
  // is no jump at the edge.
  EXPECT_NEAR(glm::length(applyDeadZone({0.6f, 0}, 0.2f)), 0.5f, 1e-5f);
  // A corner is about 1.414 long and is cut back to 1.
  EXPECT_NEAR(glm::length(applyDeadZone({1, 1}, 0.2f)), 1.0f, 1e-5f) << "never past full";
  const Vec2 d = applyDeadZone({0, -0.9f}, 0.2f);
  EXPECT_EQ(d.x, 0);
  EXPECT_LT(d.y, 0) << "the direction is kept";
}

}  // namespace
}  // namespace rl
