/*
 * Runs the head bob for a set time under different movement states and checks the steps it counts
 * and the height it gives the head. The tests set flags and input on the walker, step frames, then
 * read verticalBob and horizontalBob. Height is judged by the lowest and highest dampOrg seen,
 * since a single frame could fall anywhere in the swing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "player/PlayerViewFixture.h"

namespace rl::test {
namespace {

using HeadBobTest = PlayerViewFixture;

TEST_F(HeadBobTest, EachRoundOfTheStepPhaseIsOneStep) {
  struct Case {
    const char* label;
    float inputY;
    bool moving;
    bool grounded;
    bool climbingSounds;
    bool sprinting;
  };
  const Case cases[] = {
      {"walking", 1, true, true, false, false},
      {"walking slowly", 0.5f, true, true, false, false},
      {"sprinting", 1, true, true, false, true},
      {"climbing feedback has the sound", 1, true, true, true, false},
      {"standing", 0, false, true, false, false},
      {"in the air", 1, true, false, false, false},
  };
  constexpr float kSeconds = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The framework has already called this once for the test; calling it again gives each case a
    // new rig, so steps from the case before are not counted.
    SetUp();
    walker->inputY = c.inputY;
    walker->moving = c.moving;
    walker->grounded = c.grounded;
    walker->noClimbingSfx = c.climbingSounds;
    walker->sprintActive = c.sprinting;
    runSeconds(kSeconds);
    // The stance's step speed (walk 12, sprint 19) times the input, per second.
    const float speed = c.sprinting ? aim->sprintBob.speed : aim->walkBob.speed;
    // Only completed rounds count, so the cast drops the fraction. Walking gives 12 * 1 * 3 /
    // 6.283 = 5.73, so 5 steps; half input gives 2.86, so 2; sprinting gives 9.07, so 9.
    const int steps =
        c.moving && c.grounded
            ? static_cast<int>(speed * c.inputY * kSeconds / (2 * std::numbers::pi_v<float>))
            : 0;
    EXPECT_EQ(verticalBob->stepCount, steps);
    EXPECT_EQ(verticalBob->stepSounds, c.climbingSounds ? 0 : steps);
  }
}

TEST_F(HeadBobTest, WalkingBobsTheHeadUpAndDownAroundTheStanceHeight) {
  walker->moving = true;
  walker->inputY = 1;
  // Both start beyond the heights expected, so the first frame replaces them.
  float lowest = 10;
  float highest = -10;
  for (int frame = 0; frame < 120; ++frame) {
    runFrames(1);
    lowest = std::min(lowest, verticalBob->dampOrg);
    highest = std::max(highest, verticalBob->dampOrg);
  }
  // The walk's 0.11, over the frame time, × 0.01 at the most, smoothed.
  const float reach = 0.11f * 60 * 0.01f;
  EXPECT_LT(highest, walker->midPos + reach);
  EXPECT_GT(highest, walker->midPos + reach * 0.5f);
  EXPECT_LT(lowest, walker->midPos - reach * 0.5f);
  EXPECT_GT(std::abs(horizontalBob->dampOrg) + std::abs(horizontalBob->translateChange), 0);

  walker->moving = false;
  walker->inputY = 0;
  runSeconds(1);
  // The phase returns to zero on stopping instead of freezing partway through a step.
  EXPECT_EQ(verticalBob->timer, 0);
  EXPECT_EQ(verticalBob->translateChange, 0);
  EXPECT_NEAR(verticalBob->dampOrg, walker->midPos, 0.016f) << "only the breathing is left";
}

TEST_F(HeadBobTest, SwimmingTheHeadRidesALargerSwell) {
  walker->grounded = false;
  walker->swimming = true;
  float lowest = 10;
  float highest = -10;
  for (int frame = 0; frame < 300; ++frame) {
    runFrames(1);
    lowest = std::min(lowest, verticalBob->dampOrg);
    highest = std::max(highest, verticalBob->dampOrg);
  }
  EXPECT_GT(highest - lowest, 0.1f);
  EXPECT_LT(highest - lowest, 0.17f);
}

}  // namespace
}  // namespace rl::test
