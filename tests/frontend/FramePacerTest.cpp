#include <gtest/gtest.h>

#include "frontend/FramePacer.h"

namespace rl {
namespace {

using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

// Frames of `work` each: the waits that hold the pacer's cap, and none without a cap.
TEST(FramePacerTest, WaitsOutTheRestOfEachPeriod) {
  struct Case {
    int cap;
    int workMs;
    long long expectedWaitUs;  // after every frame but the first
  };
  const Case cases[] = {
      {60, 5, 16667 - 5000},
      {30, 5, 33333 - 5000},
      {60, 20, 0},  // slower than the cap: no wait
      {0, 5, 0},    // no cap
      {-3, 5, 0},   // nonsense caps mean none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    FramePacer pacer(c.cap);
    Clock::time_point now{};
    for (int frame = 0; frame < 10; ++frame) {
      now += milliseconds(c.workMs);
      const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(pacer.frameDone(now));
      if (frame > 0) {
        EXPECT_NEAR(static_cast<double>(wait.count()), static_cast<double>(c.expectedWaitUs), 2.0)
            << "frame " << frame;
      }
      now += wait;
    }
  }
}

// A stall does not make the next frames rush to catch up.
TEST(FramePacerTest, ALateFrameRestartsTheScheduleInsteadOfRushing) {
  FramePacer pacer(60);
  Clock::time_point now{};
  now += pacer.frameDone(now);
  now += milliseconds(200);  // a stall
  EXPECT_EQ(pacer.frameDone(now), Clock::duration::zero());
  now += milliseconds(4);
  const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(pacer.frameDone(now));
  EXPECT_NEAR(static_cast<double>(wait.count()), 16667.0 - 4000.0, 2.0);
}

}  // namespace
}  // namespace rl
