#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "player/PlayerViewFixture.h"

namespace rl::test {
namespace {

using IronsightsTest = PlayerViewFixture;

TEST_F(IronsightsTest, TheFieldOfViewEasesToTheStancesAndTheWeaponCameraTrailsBy20) {
  struct Case {
    const char* label;
    bool sprinting;
    float inputX;
    bool aiming;
    const char* weapon;
    int scopeFov;
    float fov;
  };
  const Case cases[] = {
      {"walking", false, 0, false, "", 0, 75},
      {"sprinting forward", true, 0, false, "", 0, 85},
      {"sprinting at a slant", true, 0.8f, false, "", 0, 75},
      {"aiming a rifle", false, 0, true, "M4", 0, 55},
      {"aiming the scope", false, 0, true, "Sniper", 12, 12},
      {"sprinting, then aiming", true, 0, true, "M4", 0, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    walker->sprintActive = c.sprinting;
    walker->inputY = 1;
    walker->inputX = c.inputX;
    vitals->zoomed = c.aiming;
    PlayerPref::CurrentWeaponName = c.weapon;
    PlayerPref::Fov = c.scopeFov;
    const float before = camera->fieldOfView;
    runFrames(3);
    if (before != c.fov) {
      EXPECT_GT(std::abs(before - camera->fieldOfView), 0.1f) << "under way";
      EXPECT_GT(std::abs(camera->fieldOfView - c.fov), 0.1f) << "not there at once";
    }
    runSeconds(2);
    EXPECT_FLOAT_EQ(aim->nextFov, c.fov);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.05f);
    EXPECT_FLOAT_EQ(weaponCamera->fieldOfView, camera->fieldOfView - 20);
  }
}

TEST_F(IronsightsTest, RaisingTheSightsIsQuickerThanLoweringThem) {
  vitals->zoomed = true;
  runSeconds(2);
  EXPECT_FLOAT_EQ(aim->FovSmoothSpeed, 0.09f);
  vitals->zoomed = false;
  runFrames(1);
  EXPECT_FLOAT_EQ(aim->FovSmoothSpeed, 0.18f);
}

TEST_F(IronsightsTest, TheStanceSetsTheHeadBobsAmountsAndSpeed) {
  struct Case {
    const char* label;
    bool aiming, sprinting, crouched, prone;
    BobAmounts expected;
  };
  const Case cases[] = {
      {"walking", false, false, false, false, {0.05f, 0.11f, 0.0175f, 0.01f, 0.01f, 12}},
      {"crouched", false, false, true, false, {0.075f, 0.11f, 0.025f, 0.055f, 0.055f, 8}},
      {"prone", false, false, false, true, {0.25f, 0.075f, 0.04f, 0.03f, 0.1f, 8}},
      {"aiming", true, false, true, false, {0.016f, 0.0075f, 0.001f, 0.008f, 0.008f, 8}},
      {"sprinting", false, true, false, false, {0.135f, 0.16f, 0.12f, 0.075f, 0.075f, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vitals->zoomed = c.aiming;
    walker->sprintActive = c.sprinting;
    walker->crouched = c.crouched;
    walker->prone = c.prone;
    runFrames(1);
    EXPECT_FLOAT_EQ(horizontalBob->bobbingAmount, c.expected.horizontal);
    EXPECT_FLOAT_EQ(verticalBob->bobbingAmount, c.expected.vertical);
    EXPECT_FLOAT_EQ(verticalBob->pitchingAmount, c.expected.pitch);
    EXPECT_FLOAT_EQ(verticalBob->rollingAmount, c.expected.roll);
    EXPECT_FLOAT_EQ(verticalBob->yawingAmount, c.expected.yaw);
    EXPECT_FLOAT_EQ(verticalBob->bobbingSpeed, c.expected.speed);
    EXPECT_FLOAT_EQ(horizontalBob->bobbingSpeed, c.expected.speed);
  }
}

TEST_F(IronsightsTest, TheNoiseBobWandersSmoothlyAndRestsAtOneWithoutNoise) {
  float lowest = 10;
  float highest = -10;
  float largestStep = 0;
  float last = aim->perlinHeight;
  for (int frame = 0; frame < 600; ++frame) {
    runFrames(1);
    lowest = std::min(lowest, aim->perlinHeight);
    highest = std::max(highest, aim->perlinHeight);
    largestStep = std::max(largestStep, std::abs(aim->perlinHeight - last));
    last = aim->perlinHeight;
  }
  // Walking: half the bob is the noise's (scale 2), so it stays within 0.5..1.5.
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest - lowest, 0.1f) << "it wanders";
  EXPECT_LT(largestStep, 0.05f) << "smoothly";

  aim->usePerlinNoise = false;
  runFrames(1);
  EXPECT_EQ(aim->perlinHeight, 1);
  EXPECT_EQ(aim->perlinWidth, 1);
  EXPECT_EQ(aim->camBobPerlinAmt, Vec3(1));
}

TEST_F(IronsightsTest, ANoiseTableShortOfAStanceIsNamedOnceAndThatStanceGetsNoNoise) {
  SceneObject& o = engine.createObject("Aim");
  o.setActive(false);
  Ironsights& sights = o.addComponent<Ironsights>();
  sights.perlinScales = {};
  LogCapture log;
  o.setActive(true);
  runFrames(5);
  EXPECT_TRUE(log.contains("Ironsights on /Aim: perlinScales has 0 entries"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(sights.perlinHeight, 1);
}

}  // namespace
}  // namespace rl::test
