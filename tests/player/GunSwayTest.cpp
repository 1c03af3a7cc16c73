/*
 * Turns the view with fixed look inputs and checks how far the gun trails behind it. Each test
 * writes look input, steps frames through the fixture, then reads the sideways and vertical
 * offsets in aim->side and aim->raise. The tests cover the limit per stance, the proportional
 * range below it, the pause after the rig moves the player, and deadzone aiming.
 */
#include <gtest/gtest.h>

#include "player/AimingFixture.h"

namespace rl::test {
namespace {

using GunSwayTest = AimingFixture;

TEST_F(GunSwayTest, TheLagBehindAFastTurnIsHeldToTheSwingAmountOfTheStance) {
  struct Case {
    const char* label;
    bool aiming;
    bool running;
    float swing;
  };
  // Aiming halves the sway before the aimed amounts apply.
  const Case cases[] = {
      {"walking", false, false, 0.035f},
      {"aiming", true, false, 0.5f * 0.025f},
      {"running", false, true, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vitals->zoomed = c.aiming;
    walker->canRun = c.running;
    look->resetRotation(0, -80);
    runSeconds(0.5f);
    input->lookX = 8;  // a quick turn to the right
    input->lookY = 4;  // and up
    runFrames(6);
    EXPECT_FLOAT_EQ(sway->swingAmt, c.swing);
    EXPECT_FLOAT_EQ(aim->side, -c.swing) << "the gun lags to the left";
    EXPECT_FLOAT_EQ(aim->raise, -c.swing) << "and down";
    input->lookX = 0;
    input->lookY = 0;
    runSeconds(1);
    EXPECT_NEAR(aim->side, 0, 1e-4f) << "and comes back once the view stops";
    EXPECT_NEAR(aim->raise, 0, 1e-4f);
  }
}

TEST_F(GunSwayTest, ASlowTurnLagsInProportionAndTheHolderRollsIntoIt) {
  input->lookX = 0.05f;  // 0.2 degrees a frame, 12 a second
  runSeconds(1);
  // Twelve degrees a second times 0.00015 is 0.0018, far below the walking limit of 0.035, so the
  // proportional part is measured here, not the clamp.
  EXPECT_NEAR(aim->side, -12 * 0.00015f, 2e-4f);
  const float roll = signedAngle(sway->transform().localEulerAngles().z);
  EXPECT_LT(roll, -0.01f) << "the holder banks into the turn";
}

TEST_F(GunSwayTest, TheLagHoldsStillForAMomentAfterTheRigMovedThePlayer) {
  input->lookX = 2;
  runFrames(6);
  const float lag = aim->side;
  // Without a real lag at this point the hold check below would pass trivially at zero.
  ASSERT_LT(lag, -0.03f);
  // The player is put somewhere else: the view jumps, the lag waits 0.2 s.
  rig->movingTime = now();
  input->lookX = 0;
  runSeconds(0.1f);
  EXPECT_FLOAT_EQ(aim->side, lag);
  runSeconds(0.5f);
  EXPECT_NEAR(aim->side, 0, 1e-4f);
}

TEST_F(GunSwayTest, DeadzoneAimingLeadsTheGunByTheLookInput) {
  sway->dzAiming = true;
  input->lookX = 5;
  input->lookY = -3;
  runFrames(2);
  // Both offsets are the look input times -0.002: 5 gives -0.01 and -3 gives 0.006.
  EXPECT_FLOAT_EQ(aim->side, -0.01f);
  EXPECT_FLOAT_EQ(aim->raise, 0.006f);
}

}  // namespace
}  // namespace rl::test
