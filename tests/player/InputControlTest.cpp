#include <gtest/gtest.h>

#include "player/WalkerFixture.h"

namespace rl::test {
namespace {

using InputControlTest = WalkerFixture;

TEST_F(InputControlTest, TheMoveStickHasADeadZoneAndSprintsAtFullDeflection) {
  loadRange();
  const struct {
    Vec2 stick;
    float length;
    bool sprint;
    float moveY;
  } kCases[] = {
      {{0, 0.15f}, 0, false, 0},      // the edge of the dead zone is still nothing
      {{0.1f, 0.1f}, 0, false, 0},    // inside it
      {{0, 0.575f}, 2.5f, false, 1},  // half way past it: half of full, still clamped to 1
      {{0, 0.2f}, 0.2941f, false, 0.2941f},
      {{0, 1}, 5, true, 1},              // full forward
      {{0, -1}, 5, true, -1},            // full back also reads as a full stick
      {{0.7071f, 0.7071f}, 5, true, 1},  // full diagonal
      {{0, 0.96f}, 4.7647f, false, 1},   // just short of a sprint
  };
  for (const auto& c : kCases) {
    in().setAxis("Joystick Move X", c.stick.x);
    in().setAxis("Joystick Move Y", c.stick.y);
    engine.frame();
    SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
    EXPECT_NEAR(glm::length(controls().moveInput), c.length, 1e-3);
    EXPECT_EQ(controls().sprintHold, c.sprint);
    EXPECT_NEAR(controls().moveY, c.moveY, 1e-3);
  }
}

TEST_F(InputControlTest, ButtonsAndTriggersMapToTheirFieldsWithPressesForOneFrame) {
  loadRange();
  using Field = bool InputControl::*;
  const struct {
    const char* control;
    Field hold;   // true while held (null when the control has only a press)
    Field press;  // true on the first frame only (null when it has only a hold)
  } kCases[] = {
      {"Fire", &InputControl::fireHold, &InputControl::firePress},
      {"Zoom", &InputControl::zoomHold, &InputControl::zoomPress},
      {"Jump", &InputControl::jumpHold, &InputControl::jumpPress},
      {"Toggle Camera", &InputControl::toggleCameraHold, &InputControl::toggleCameraDown},
      {"Crouch", &InputControl::crouchHold, nullptr},
      {"Prone", &InputControl::proneHold, nullptr},
      {"Lean Left", &InputControl::leanLeftHold, nullptr},
      {"Lean Right", &InputControl::leanRightHold, nullptr},
      {"Forward", &InputControl::forwardHold, nullptr},
      {"Reload", nullptr, &InputControl::reloadPress},
      {"Fire Mode", nullptr, &InputControl::fireModePress},
      {"Melee Attack", nullptr, &InputControl::meleePress},
      {"Toggle Flashlight", nullptr, &InputControl::flashlightPress},
      {"Holster Weapon", nullptr, &InputControl::holsterPress},
      {"Drop Weapon", nullptr, &InputControl::dropPress},
      {"Bullet Time", nullptr, &InputControl::bulletTimePress},
      {"Toggle Deadzone Aiming", nullptr, &InputControl::deadzonePress},
      {"Help", nullptr, &InputControl::helpPress},
      {"Main Menu", nullptr, &InputControl::menuPress},
      {"Pause", nullptr, &InputControl::pausePress},
      {"Select Next Weapon", nullptr, &InputControl::selectNextPress},
      {"Select Previous Weapon", nullptr, &InputControl::selectPrevPress},
      {"Select Next Grenade", nullptr, &InputControl::selectGrenPress},
      {"Select Weapon 1", nullptr, &InputControl::selectWeap1Press},
      {"Select Weapon 9", nullptr, &InputControl::selectWeap9Press},
      {"Select Weapon 0", nullptr, &InputControl::selectWeap0Press},
  };
  InputControl& c = controls();
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.control);
    in().press(k.control);
    engine.frame();
    if (k.hold != nullptr) {
      EXPECT_TRUE(c.*k.hold);
    }
    if (k.press != nullptr) {
      EXPECT_TRUE(c.*k.press);
    }
    engine.frame();
    if (k.hold != nullptr) {
      EXPECT_TRUE(c.*k.hold) << "still held";
    }
    if (k.press != nullptr) {
      EXPECT_FALSE(c.*k.press) << "a press lasts one frame";
    }
    in().release(k.control);
    engine.frame();
    if (k.hold != nullptr) {
      EXPECT_FALSE(c.*k.hold);
    }
  }

  const struct {
    const char* axis;
    float value;
    Field field;
    bool expected;
  } kAxes[] = {
      {"Xbox R Trigger", 0.5f, &InputControl::fireHold, true},
      {"Xbox R Trigger", 0.05f, &InputControl::fireHold, false},
      {"Xbox L Trigger", 0.5f, &InputControl::zoomHold, true},
      {"Xbox L Trigger", 0.1f, &InputControl::zoomHold, false},
  };
  for (const auto& a : kAxes) {
    SCOPED_TRACE(testing::Message() << a.axis << " at " << a.value);
    in().setAxis(a.axis, a.value);
    engine.frame();
    EXPECT_EQ(c.*a.field, a.expected);
    in().setAxis(a.axis, 0);
  }
  in().setAxis("Mouse Scroll Wheel", -2);
  engine.frame();
  EXPECT_EQ(c.mouseWheel, -2);
}

TEST_F(InputControlTest, DirectionButtonsCancelAndAddToTheStickWithinOne) {
  loadRange();
  const struct {
    std::vector<const char*> buttons;
    float stickX;
    float moveXButton, moveYButton, moveX, moveY;
  } kCases[] = {
      {{"Left"}, 0, -1, 0, -1, 0},          {{"Left", "Right"}, 0, 0, 0, 0, 0},
      {{"Forward", "Back"}, 0, 0, 0, 0, 0}, {{"Forward", "Right"}, 0, 1, 1, 1, 1},
      {{"Right"}, 1, 1, 0, 1, 0},           // button and full stick together stay at 1
      {{"Left"}, 0.235f, -1, 0, -0.5f, 0},  // the stick's 0.5 takes half back
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.buttons.size() << " buttons, stick " << k.stickX);
    for (const char* b : k.buttons) {
      in().press(b);
    }
    in().setAxis("Joystick Move X", k.stickX);
    engine.frame();
    EXPECT_EQ(controls().moveXButton, k.moveXButton);
    EXPECT_EQ(controls().moveYButton, k.moveYButton);
    EXPECT_NEAR(controls().moveX, k.moveX, 0.01f);
    EXPECT_NEAR(controls().moveY, k.moveY, 0.01f);
    in().releaseAll();
    engine.frame();
  }
}

TEST_F(InputControlTest, TheLookStickIsAcceleratedAndAddedToTheMouse) {
  loadRange();
  const struct { float stick, mouse; } kCases[] = {{0, 3}, {1, 0}, {0.575f, 0}, {-1, 2}, {0.1f, 1}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "stick " << k.stick << " mouse " << k.mouse);
    in().setAxis("Joystick Look X", k.stick);
    in().setAxis("Mouse X", k.mouse);
    engine.frame();
    const float v = InputControl::applyDeadzone({k.stick, 0}, 0.15f).x;
    EXPECT_NEAR(controls().lookX, k.mouse + engine.time().smoothDeltaTime * v * std::abs(v) * 60,
                1e-5);
  }
  // At a steady frame rate a full stick turns by one unit per sixtieth of a second.
  in().setAxis("Mouse X", 0);
  in().setAxis("Joystick Look X", 1);
  engine.runFrames(30, 1.0f / 144);
  EXPECT_NEAR(controls().lookX, 60.0f / 144, 0.01f);
}

TEST_F(InputControlTest, TheGrenadeButtonPulsesForATenthOfASecondOnlyWhileGrenadesAreLeft) {
  const struct {
    int grenades;
    bool pulse;
  } kCases[] = {{2, true}, {0, false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.grenades << " grenades");
    loadRange();
    PlayerPref::TotalGrenade = k.grenades;
    in().tap("Throw Grenade");
    engine.frame();
    EXPECT_EQ(controls().grenadeHold, k.pulse);
    engine.runFrames(4);  // 0.083 s in all
    EXPECT_EQ(controls().grenadeHold, k.pulse);
    engine.runFrames(2);
    EXPECT_FALSE(controls().grenadeHold);
  }
}

TEST_F(InputControlTest, TheDpadReadsAsFourDirectionsWithPressEdges) {
  loadRange();
  InputControl& c = controls();
  const struct {
    const char* axis;
    float value;
    bool InputControl::*hold;
    bool InputControl::*press;
  } kCases[] = {
      {"Xbox Dpad X", -1, &InputControl::xboxDpadLeftHold, &InputControl::xboxDpadLeftPress},
      {"Xbox Dpad X", 1, &InputControl::xboxDpadRightHold, &InputControl::xboxDpadRightPress},
      {"Xbox Dpad Y", 1, &InputControl::xboxDpadUpHold, &InputControl::xboxDpadUpPress},
      {"Xbox Dpad Y", -1, &InputControl::xboxDpadDownHold, &InputControl::xboxDpadDownPress},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.axis << " " << k.value);
    for (int round = 0; round < 2; ++round) {
      in().setAxis(k.axis, k.value);
      engine.frame();
      EXPECT_TRUE(c.*k.hold);
      EXPECT_TRUE(c.*k.press) << "first frame of the hold";
      engine.frame();
      EXPECT_TRUE(c.*k.hold);
      EXPECT_FALSE(c.*k.press) << "later frames of the same hold";
      in().setAxis(k.axis, 0);
      engine.frame();
      EXPECT_FALSE(c.*k.hold);
      EXPECT_FALSE(c.*k.press);
    }
  }
}

TEST_F(InputControlTest, TheUseButtonPressesBrieflyThenRestsForASecond) {
  loadRange();
  InputControl& c = controls();
  in().tap("Use");
  engine.frame();
  EXPECT_TRUE(c.useHold);
  EXPECT_TRUE(c.usePressUp);
  engine.frame();
  EXPECT_FALSE(c.usePressUp) << "an edge shows for one frame";
  engine.runFrames(4);  // past 0.07 s: the press lets go, the button rests
  EXPECT_FALSE(c.useHold);
  EXPECT_FALSE(c.wait);

  in().tap("Use");
  engine.frame();
  EXPECT_FALSE(c.useHold) << "pressed again while resting: nothing";
  engine.runFrames(60);
  EXPECT_TRUE(c.wait);
  in().tap("Use");
  engine.frame();
  EXPECT_TRUE(c.useHold) << "after the rest the button works again";
}

TEST_F(InputControlTest, TheRangeIsPublishedAndARestartOnlyLetsGoOfFire) {
  loadRange();
  controls().range = 320;
  in().press("Fire");
  engine.frame();
  EXPECT_EQ(PlayerPref::Range_AutoFire, 320);
  ASSERT_TRUE(controls().fireHold);

  player().restarting = true;
  in().press("Jump");
  engine.frame();
  EXPECT_FALSE(controls().fireHold);
  EXPECT_FALSE(controls().jumpHold) << "nothing else is read while the level restarts";
  player().restarting = false;
  engine.frame();
  EXPECT_TRUE(controls().jumpHold);
}

// The touch layouts bind the button's halves by their names as they stand:
// delayfirefalse presses, delyfiretrue lets go.
TEST_F(InputControlTest, TheOnScreenFireButtonHoldsFireUntilLetGo) {
  loadRange();
  controls().delayfirefalse();
  EXPECT_TRUE(controls().firePress);
  engine.frame();
  EXPECT_TRUE(controls().fireHold);
  controls().delyfiretrue();
  EXPECT_FALSE(controls().firePress);
  engine.frame();
  EXPECT_FALSE(controls().fireHold);
}

// Automatic fire holds the trigger while a character the game shoots at is under the
// reticle: found by the name of the hit collider's root (or of a soldier's own object placed
// under a group), or a living soldier of the other side placed under a name of its own;
// within the range, not with the scoped rifle or the knife, and only with the setting on.
TEST_F(InputControlTest, AutomaticFireShootsAtCharactersUnderTheReticle) {
  struct Case {
    const char* what;
    const char* root;
    /// The soldier's brain on the root: none, or its side and whether it is alive.
    int faction;
    bool alive;
    float distance;
    const char* weapon;
    bool autoFire;
    bool fires;
  };
  const Case cases[] = {
      {"an enemy's head", "Enemy", 0, true, 10, "M4", true, true},
      {"a machine gunner", "MachineGun", 0, true, 10, "M4", true, true},
      {"a suicide attacker", "Suicider", 0, true, 10, "AK47", true, true},
      {"a crate", "Crate", 0, true, 10, "M4", true, false},
      {"a guard under its own name", "Sentry", 2, true, 10, "M4", true, true},
      {"a dead guard", "Deadbody", 2, false, 10, "M4", true, false},
      {"a soldier of the player's side", "Sentry", 1, true, 10, "M4", true, false},
      {"an enemy out of range", "Enemy", 0, true, 40, "M4", true, false},
      {"the scoped rifle", "Enemy", 0, true, 10, "Sniper", true, false},
      {"the knife", "Enemy", 0, true, 10, "Knife", true, false},
      {"the setting off", "Enemy", 0, true, 10, "M4", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Range range;
    // The target's collider is a child of the root the rule reads, as hit locations are.
    // Soldiers stand in a group, as the missions place them.
    const std::string brain = c.faction == 0
                                  ? ""
                                  : R"(, "components": [{"type": "AI", "enabled": )" +
                                        std::string(c.alive ? "true" : "false") +
                                        R"(, "fields": {"spawned": true, "factionNum": )" +
                                        std::to_string(c.faction) + "}}]";
    const std::string head = R"({"name": "Head", "layer": 13, "components": [
          {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
    const std::string soldier = std::string(R"({"name": ")") + c.root +
                                R"(", "position": [0, 1.9, )" + std::to_string(c.distance) + "]" +
                                brain + R"(, "children": [)" + head + "]}";
    range.extraObjects =
        c.faction == 0 ? soldier : R"({"name": "Guards", "children": [)" + soldier + "]}";
    loadRange(range);
    controls().range = 30;
    PlayerPref::CurrentWeaponName = c.weapon;
    PlayerPref::AutoFire = c.autoFire;
    engine.frame();
    EXPECT_EQ(controls().fireHold, c.fires);
    EXPECT_EQ(controls().firePress, c.fires);
  }
  PlayerPref::AutoFire = true;
  PlayerPref::CurrentWeaponName.clear();
}

}  // namespace
}  // namespace rl::test
