/*
 * Feeds look input to the mouse look and checks the angles that result: limits, wrapping,
 * inversion, scope speed, smoothing and recoil. Most tests walk a table of cases on one look
 * object, resetting the rotation before each case so that the last one does not leak in. Some
 * checks read the look's own target angles, which are exact, and others the camera, which follows
 * them smoothly and so gets a tolerance.
 */
#include <gtest/gtest.h>

#include "player/PlayerViewFixture.h"

namespace rl::test {
namespace {

using SmoothMouseLookTest = PlayerViewFixture;

TEST_F(SmoothMouseLookTest, PitchStopsAtTheLimitWhateverTheInput) {
  struct Case {
    float lookY;
    bool invert;
    float limit;
  };
  const Case cases[] = {
      {0.7f, false, 85}, {-0.7f, false, -85}, {40, false, 85},
      {-40, false, -85}, {0.7f, true, -85},   {1e6f, true, -85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lookY " << c.lookY << " invert " << c.invert);
    look->resetRotation(0, 0);
    look->invertVerticalLook = c.invert;
    input->lookY = c.lookY;
    // At 4 degrees per unit of input, 0.7 adds 2.8 degrees a frame, so the limit of 85 is reached
    // after 31 frames and the rest of the time pushes against it.
    runSeconds(3);
    EXPECT_FLOAT_EQ(look->rotationY, c.limit);
    // Looser than the check above because the camera eases towards the target angle.
    EXPECT_NEAR(cameraPitch(), c.limit, 0.5f) << "the camera itself stops there";
  }
}

TEST_F(SmoothMouseLookTest, YawComesRoundPastAWholeTurnAndStopsAtNarrowerLimits) {
  struct Case {
    float minimum, maximum;
    float startYaw;
    float lookX;
    float expected;
  };
  // One frame of turning at the base speed of 4.
  const Case cases[] = {
      {-360, 360, 358, 1, 2},     // 362 comes round to 2
      {-360, 360, -359, -1, -3},  // -363 comes round to -3
      {-360, 360, 10, 0.5f, 12}, {-30, 30, 28, 1, 30}, {-30, 30, -28, -1, -30},
  };
  // Inside the limits the step is simply added: 10 + 0.5 * 4 = 12. With limits of 30 either way,
  // 28 + 4 = 32 is held at 30 instead of coming round.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.startYaw << " by " << c.lookX);
    look->minimumX = c.minimum;
    look->maximumX = c.maximum;
    look->resetRotation(c.startYaw, 0);
    input->lookX = c.lookX;
    // Exactly one frame, since the expected values hold a single step of turning.
    runFrames(1);
    EXPECT_NEAR(look->rotationX, c.expected, 1e-3f);
  }
}

TEST_F(SmoothMouseLookTest, InvertedLookTurnsTheViewDownForUpwardInput) {
  for (const bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    look->resetRotation(0, 0);
    look->invertVerticalLook = invert;
    input->lookY = 1;
    runSeconds(0.5f);
    // The pair covers both directions: the pitch must pass 10 when not inverted and -10 when
    // inverted, so a view that stays still fails too.
    EXPECT_EQ(cameraPitch() > 10, !invert);
    EXPECT_EQ(cameraPitch() < -10, invert);
  }
}

TEST_F(SmoothMouseLookTest, TheScopeSlowsTurningByItsFieldOfView) {
  struct Case {
    bool scoped;
    int fov;
    float sensitivitySetting;
    float expected;
  };
  // Cases run in order: a wide scope keeps the speed of the case before it.
  const Case cases[] = {
      {true, 12, 0, 0.3f}, {true, 30, 0, 0.3f}, {true, 3, 0, 0.1f},   {true, 26, 0, 0.1f},
      {true, 15, 0, 0.5f}, {true, 25, 0, 1.0f}, {false, 12, 0, 4.0f}, {false, 12, 2.5f, 6.5f},
  };
  // Field of view 30 keeps the 0.3 set by 12, and 26 keeps the 0.1 set by 3, so moving or
  // inserting rows changes what is expected. Without the scope the field of view plays no part and
  // the setting is added to the base: 4 + 2.5 = 6.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scoped " << c.scoped << " fov " << c.fov);
    PlayerPref::IsZoom = c.scoped;
    PlayerPref::Fov = c.fov;
    PlayerPref::Sensitivity = c.sensitivitySetting;
    look->resetRotation(0, 0);
    input->lookX = 1;
    runFrames(1);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, c.expected);
    EXPECT_NEAR(look->rotationX, c.expected, 1e-4f) << "the view turns at that speed";
  }
}

TEST_F(SmoothMouseLookTest, TheViewSmoothsItsTurnsButSnapsRightAfterTheBodyWasMoved) {
  struct Case {
    bool justMoved;
    float expectedYaw;
  };
  // 30 degrees asked for in one frame: smoothing covers 35 % of it.
  const Case cases[] = {{false, 30 * 0.35f}, {true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justMoved);
    look->resetRotation(0, 0);
    runFrames(1);
    // The current time marks the body as just moved; -10 puts the move long in the past.
    look->playerMovedTime = c.justMoved ? static_cast<float>(engine.time().time) : -10;
    // 7.5 * 4 gives the 30 degrees, of which smoothing shows 10.5 after one frame.
    input->lookX = 7.5f;
    runFrames(1);
    input->lookX = 0;
    const Vec3 f = camera->transform().forward();
    // Yaw is read from the forward vector: 0 along +z, growing towards +x.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.expectedYaw, 0.3f);
    EXPECT_GT(look->horizontalTurn, 0) << "the body model sees the turn";
  }
}

TEST_F(SmoothMouseLookTest, RecoilThatWouldPassTheLimitIsTakenIntoTheView) {
  look->resetRotation(0, 83);
  look->recoilY = 5;
  runFrames(1);
  // 83 + 5 = 88 would pass 85, so the recoil is used up and the view ends at the limit.
  EXPECT_EQ(look->recoilY, 0);
  EXPECT_FLOAT_EQ(look->rotationY, 85);

  look->resetRotation(0, 40);
  look->recoilY = 5;
  input->lookY = 1;
  runFrames(1);
  // Here 44 + 5 = 49 stays below 85, so the recoil is kept apart and rotationY gains only the 4
  // degrees of input.
  EXPECT_EQ(look->recoilY, 5) << "recoil within the limit stays pending";
  EXPECT_FLOAT_EQ(look->rotationY, 44);
}

TEST_F(SmoothMouseLookTest, TheViewNeverRolls) {
  look->resetRotation(0, 0);
  input->lookX = 3;
  input->lookY = 2;
  runSeconds(1);
  const Vec3 euler = eulerFromQuat(look->viewRotation);
  // A tiny negative roll may read as almost 360, so the distance to the nearer end of the circle
  // is compared with zero.
  EXPECT_NEAR(std::min(euler.z, 360 - euler.z), 0, 1e-2f);
}

}  // namespace
}  // namespace rl::test
