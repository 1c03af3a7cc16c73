/*
 * Runs damping, stepping and noise functions over tables of cases or long runs of samples and
 * checks the shape of the results. The damping tests feed each returned value and the velocity,
 * which the function updates through a reference, into the next call, so the two must travel
 * together. The noise test walks one slanted line through the plane and gathers its extremes and
 * largest jump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace rl {
namespace {

TEST(MathTest, SmoothDampArrivesInAboutItsTimeWithoutOvershooting) {
  struct Case {
    float smoothTime;
    float target;
  };
  const Case cases[] = {{0.1f, 1}, {0.5f, -3}, {0.075f, 20}};
  // Each case runs 600 frames of 1/60 s, ten seconds in all, twenty times the longest smoothing
  // time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothTime);
    float value = 0;
    float velocity = 0;
    float halfwayAt = -1;
    for (int frame = 1; frame <= 600; ++frame) {
      value = smoothDamp(value, c.target, velocity, c.smoothTime, 1.0f / 60);
      // Dividing by the target lets one check serve both directions: at -1.5 on the way to -3 the
      // ratio is 0.5.
      EXPECT_LE(value / c.target, 1.0f) << "never past the target";
      if (halfwayAt < 0 && value / c.target >= 0.5f) {
        // The time is read at whole frames, so it can be up to 1/60 s late, which the 0.03
        // tolerance below covers.
        halfwayAt = frame / 60.0f;
      }
    }
    EXPECT_NEAR(value, c.target, std::abs(c.target) * 1e-4f);
    // A critically damped approach is halfway after about 0.84 of its smoothing time.
    EXPECT_NEAR(halfwayAt, 0.84f * c.smoothTime, 0.03f);
  }
}

TEST(MathTest, SmoothDampWithNoTimeArrivesAtOnceAndWithNoStepStaysPut) {
  Vec3 velocity{1, 2, 3};
  EXPECT_EQ(smoothDamp(Vec3(0), Vec3(4, 5, 6), velocity, 0, 0.02f), Vec3(4, 5, 6));
  EXPECT_EQ(velocity, Vec3(0));
  float v = 0;
  EXPECT_EQ(smoothDamp(2.0f, 9.0f, v, 0.3f, 0), 2.0f);
  // The vector form follows a straight line to the target.
  Vec3 moving{0};
  Vec3 p{0};
  for (int i = 0; i < 10; ++i) {
    p = smoothDamp(p, Vec3(3, 0, 4), moving, 0.2f, 0.02f);
    EXPECT_NEAR(p.x / p.z, 0.75f, 1e-4f);
  }
}

// A point moves straight at its target by at most the step, and lands on it exactly.
TEST(MathTest, MoveTowardsStepsStraightAndLandsOnTheTarget) {
  struct Case {
    Vec3 from, to;
    float step;
    Vec3 want;
  };
  // The distance is 5, so a step of 1 covers a fifth of it: 3/5 and 4/5.
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 9, {3, 4, 0}},
      {{1, 1, 1}, {1, 1, 1}, 0.5f, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const Vec3 got = moveTowards(c.from, c.to, c.step);
    EXPECT_NEAR(got.x, c.want.x, 1e-6f);
    EXPECT_NEAR(got.y, c.want.y, 1e-6f);
    EXPECT_NEAR(got.z, c.want.z, 1e-6f);
  }
}

TEST(MathTest, PerlinNoiseIsSmoothWithinZeroToOneAndHalfOnTheLattice) {
  float lowest = 1;
  float highest = 0;
  float largestStep = 0;
  float last = perlinNoise(0, 5.5f);
  for (int i = 1; i <= 20000; ++i) {
    // Neighbouring samples lie about 0.0015 apart, which is why a step of 0.01 in the noise would
    // count as a jump.
    const float x = static_cast<float>(i) * 0.001f;
    const float n = perlinNoise(x * 0.7f, -x * 1.3f + 5.5f);
    lowest = std::min(lowest, n);
    highest = std::max(highest, n);
    largestStep = std::max(largestStep, std::abs(n - last));
    last = n;
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_GT(highest - lowest, 0.4f);
  EXPECT_LT(largestStep, 0.01f);
  for (const float x : {0.0f, 3.0f, -17.0f}) {
    EXPECT_FLOAT_EQ(perlinNoise(x, 2), 0.5f);
  }
  EXPECT_EQ(perlinNoise(1.3f, 2.7f), perlinNoise(1.3f, 2.7f));
  EXPECT_FLOAT_EQ(perlinNoise(NAN, 1), 0.5f);
}

}  // namespace
}  // namespace rl
