/*
 * Runs the camera rig frame by frame and checks where the camera stands, how far it rolls, how the
 * gun dips on landing and how the view changes between first and third person. The tests write
 * straight into walker, vitals, rig and input, run enough frames for the easing to settle, then
 * read the camera's transform or the rig's own values. Some case tables call SetUp again for a
 * fresh level; the others carry the state of one row into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "player/PlayerViewFixture.h"

namespace rl::test {
namespace {

using CameraControlTest = PlayerViewFixture;

TEST_F(CameraControlTest, TheCameraSitsAtTheHeadAboveTheBody) {
  walker->midPos = 0.89f;
  runSeconds(2);
  const Vec3 p = camera->transform().position();
  EXPECT_NEAR(p.x, playerStart.x, 1e-4f);
  EXPECT_NEAR(p.z, playerStart.z, 1e-4f);
  // Standing still the head breathes a little round the stance height.
  EXPECT_NEAR(p.y, playerStart.y + 0.89f, 0.02f);

  walker->midPos = 0.45f;  // crouched
  runSeconds(2);
  EXPECT_NEAR(camera->transform().position().y, playerStart.y + 0.45f, 0.02f);
}

TEST_F(CameraControlTest, TheFollowPointTrailsTheBodyAndCatchesUp) {
  runSeconds(1);
  // Moving the transform directly makes the body jump a metre at once, so the lag in the next
  // frame comes from the follow point alone.
  player->transform().setPosition(playerStart + Vec3(1, 0, 0));
  runFrames(1);
  const float afterOneFrame = rig->followPoint().x - playerStart.x;
  EXPECT_GT(afterOneFrame, 0.0f);
  EXPECT_LT(afterOneFrame, 0.5f) << "smoothed over the rig's smoothing time";
  runSeconds(1);
  EXPECT_NEAR(rig->followPoint().x, playerStart.x + 1, 1e-3f);
}

TEST_F(CameraControlTest, ALeanShiftsTheCameraSidewaysAndRollsIt) {
  struct Case {
    float leanPos;
    float leanAmt;
  };
  const Case cases[] = {{0.6f, 0.75f}, {-0.6f, -0.75f}};
  // The player turned a quarter round: the shift follows the player's right.
  player->transform().setRotation(quatFromEuler({0, 90, 0}));
  const Vec3 right = player->transform().right();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leanPos);
    walker->leanPos = c.leanPos;
    walker->leanAmt = c.leanAmt;
    runSeconds(2);
    const Vec3 shift = camera->transform().position() - playerStart;
    // The player's right is level after a turn about the vertical, so the dot product drops the
    // head's height and leaves the sideways shift alone.
    EXPECT_NEAR(glm::dot(shift, right), c.leanPos, 1e-3f);
    // Leaning right the camera tips right (3 degrees for each unit of lean).
    EXPECT_NEAR(cameraRoll(), -3 * c.leanAmt, 0.1f);
  }
  walker->leanPos = 0;
  walker->leanAmt = 0;
  runSeconds(2);
  EXPECT_NEAR(cameraRoll(), 0, 0.01f) << "back to level";
}

TEST_F(CameraControlTest, TheCameraLevelsOutFastWhileTheLevelSettles) {
  struct Case {
    float levelTime;  // seconds after the level loaded when the lean ends
    bool underwater;
    float returnSpeed;
  };
  const Case cases[] = {{0.5f, false, 32}, {1.5f, false, 4}, {1.5f, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levelTime << " s underwater " << c.underwater);
    // The return speed depends on the time since the level loaded, so a level reused from the row
    // before would already be past its settling time.
    SetUp();  // a fresh level
    rig->viewUnderwater = c.underwater;
    walker->leanAmt = 1;
    runSeconds(c.levelTime);
    const float leaning = cameraRoll();
    ASSERT_LT(leaning, -1);
    walker->leanAmt = 0;
    runFrames(3);
    EXPECT_EQ(rig->returnSpeedAmt, c.returnSpeed);
    // Three frames of easing at that speed.
    const float left = std::pow(1 - c.returnSpeed * kFrame, 3.0f);
    // Dividing by the starting roll makes the result independent of how far the lean had got. At
    // 60 frames a second, speed 32 leaves (1 - 32/60)^3, about 0.10, and speed 4 leaves about
    // 0.81.
    EXPECT_NEAR(cameraRoll() / leaning, left, 0.03f);
  }
}

TEST_F(CameraControlTest, StrafingRollsTheCameraAgainstTheStep) {
  runSeconds(1.5f);
  walker->inputX = 1;
  runSeconds(2);
  EXPECT_NEAR(cameraRoll(), -aim->walkStrafeRoll, 0.05f);
  walker->sprintActive = true;
  runSeconds(2);
  EXPECT_NEAR(cameraRoll(), -aim->sprintStrafeRoll, 0.05f);
}

TEST_F(CameraControlTest, ALandingAfterBeingAirborneDipsTheGunForItsTime) {
  struct Case {
    bool airborneFirst;
    bool aiming;
    bool scriptedMove;
    float deepest;
  };
  // The dip falls 20 per second for half of 0.35 s, over 96 (192 aiming).
  const float depth = 20 * 0.175f;
  // With a depth of 3.5 the dip is about 0.036 from the hip and 0.018 when aiming, so the 0.002
  // tolerance tells the two apart.
  const Case cases[] = {
      {true, false, false, -depth / 96},
      {true, true, false, -depth / 192},
      {false, false, false, 0},
      {true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "airborne " << c.airborneFirst << " aiming " << c.aiming
                                    << " moved " << c.scriptedMove);
    SetUp();
    vitals->zoomed = c.aiming;
    runSeconds(1);
    if (c.airborneFirst) {
      walker->jumping = true;
      runSeconds(0.5f);
      walker->jumping = false;
      walker->fallingDistance = 0;
    }
    if (c.scriptedMove) {
      rig->movingTime = static_cast<float>(engine.time().time);
    }
    float deepest = 0;
    // Starts at a value that fails the check below, so the test cannot pass if frame 22 is never
    // sampled.
    float at035 = 1;
    for (int frame = 0; frame < 60; ++frame) {
      runFrames(1);
      deepest = std::min(deepest, aim->jumpAmt);
      if (frame == 22) {  // 0.367 s after landing
        at035 = aim->jumpAmt;
      }
    }
    EXPECT_NEAR(deepest, c.deepest, 0.002f);
    EXPECT_EQ(at035, 0) << "over after 0.35 s";
    EXPECT_EQ(aim->jumpAmt, 0);
  }
}

TEST_F(CameraControlTest, AFallCountsAsAirborneOnlyFromOneAndAQuarterMetres) {
  runSeconds(1);
  // The two drops lie either side of the 1.25 m limit. The shorter goes first on the same level,
  // so no earlier dip disturbs its check.
  for (const float drop : {1.0f, 2.0f}) {
    SCOPED_TRACE(drop);
    walker->fallingDistance = drop;
    runSeconds(0.5f);
    walker->fallingDistance = 0;
    float deepest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      runFrames(1);
      deepest = std::min(deepest, aim->jumpAmt);
    }
    EXPECT_EQ(deepest<-0.01f, drop> 1.25f);
  }
}

TEST_F(CameraControlTest, ThirdPersonOrbitsBehindThePlayerAndAWallPullsTheCameraIn) {
  struct Case {
    bool wallBehind;
    float expectedDistance;
  };
  // Half the longest zoom when clear; in front of a wall 2 m behind the head otherwise
  // (the cast's sphere and padding keep it a little nearer still).
  const Case cases[] = {{false, 5}, {true, 2 - 0.5f - 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wallBehind);
    SetUp();
    rig->offset = Vec2(0, 1.27f);
    if (c.wallBehind) {
      // The slab is 0.6 m thick and centred 2.3 m behind, which puts its near face 2 m behind the
      // player.
      wall(playerStart + Vec3(0, 1, -2.3f), Vec3(6, 6, 0.6f));
    }
    runFrames(2);
    tapCameraToggle();
    ASSERT_TRUE(rig->thirdPersonActive);
    EXPECT_TRUE(look->thirdPerson);
    runSeconds(3);
    const Vec3 pivot = rig->followPoint() + Vec3(0, rig->offsetAmt.y, 0);
    const Vec3 toCamera = camera->transform().position() - pivot;
    EXPECT_LT(toCamera.z, 0) << "behind the player";
    EXPECT_NEAR(glm::length(toCamera), c.expectedDistance, 0.15f);
  }
}

TEST_F(CameraControlTest, TheScrollZoomsTheThirdPersonCameraWithinItsRange) {
  tapCameraToggle();
  struct Case {
    float wheel;
    float zoom;
  };
  // Each row starts from the zoom the row before left. One unit of wheel moves 5 m, so from 5 a
  // turn of -0.5 gives 7.5, -10 runs into the upper limit of 10, 1 comes back to 5 and 10 stops at
  // 1.45.
  const Case cases[] = {{-0.5f, 7.5f}, {-10, 10}, {1, 5}, {10, 1.45f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wheel);
    input->mouseWheel = c.wheel;
    runFrames(1);
    input->mouseWheel = 0;
    EXPECT_FLOAT_EQ(rig->zoomDistance, c.zoom);
  }
}

TEST_F(CameraControlTest, ATapInThirdPersonBringsTheViewBackToFirstPersonWhereTheOrbitLooked) {
  tapCameraToggle();
  ASSERT_TRUE(rig->thirdPersonActive);
  input->lookX = 1;
  runSeconds(0.5f);
  input->lookX = 0;
  runSeconds(1);
  const float orbitYaw = rig->orbitX;
  EXPECT_GT(orbitYaw, 20) << "the orbit followed the view";
  tapCameraToggle();
  // The way back may take several frames, so right after the tap either state is accepted; the
  // finished switch is checked two seconds later.
  EXPECT_TRUE(rig->tpSwitching || !rig->thirdPersonActive);
  runSeconds(2);
  EXPECT_FALSE(rig->thirdPersonActive);
  EXPECT_FALSE(look->thirdPerson);
  EXPECT_NEAR(look->rotationX, orbitYaw, 1e-3f);
  EXPECT_NEAR(camera->transform().position().y, playerStart.y + walker->midPos, 0.02f)
      << "back at the head";
}

TEST_F(CameraControlTest, HoldingTheToggleOrbitsRoundAPlayerStandingStill) {
  tapCameraToggle();
  // The press flag is up for one frame while the hold flag stays up, as with a real key; 0.3 s of
  // that counts as a hold rather than a tap.
  input->toggleCameraDown = true;
  input->toggleCameraHold = true;
  runFrames(1);
  input->toggleCameraDown = false;
  runSeconds(0.3f);
  EXPECT_TRUE(rig->rotating);
  EXPECT_TRUE(rig->idleRotating);
  input->lookX = 2;
  runSeconds(0.5f);
  EXPECT_EQ(look->rotationX, 0) << "the body's view does not turn";
  EXPECT_GT(rig->orbitX, 10);
  input->lookX = 0;
  input->toggleCameraHold = false;
  runFrames(1);
  EXPECT_FALSE(rig->rotating);
  EXPECT_TRUE(rig->thirdPersonActive) << "a long hold does not switch back";
}

TEST_F(CameraControlTest, TheCamerasClipRatesAreZeroWhileItsClipsRest) {
  rig->CameraYawAmt = 3;
  rig->CameraRollAmt = 2;
  runFrames(1);
  EXPECT_EQ(rig->CameraYawAmt, 0);
  EXPECT_EQ(rig->CameraRollAmt, 0);
  cameraAnim->Play("CameraLand");
  rig->CameraRollAmt = 2;
  runFrames(1);
  EXPECT_EQ(rig->CameraRollAmt, 2) << "the playing clip drives it";
}

TEST_F(CameraControlTest, ClampAngleComesRoundOnceAndThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One full turn is added or taken off before the limits apply: -400 becomes -40 and stays within
  // -85 to 85, while 100 needs no turn and is cut to 85.
  const Case cases[] = {
      {370, -360, 360, 10},
      {-370, -360, 360, -10},
      {100, -85, 85, 85},
      {-400, -85, 85, -40},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
  }
}

}  // namespace
}  // namespace rl::test
