/*
 * Measures waits, delayed calls and delayed destroys by running frames of a fixed 1/60 s and
 * looking at flags and counters between them. Sequences belong to a recorder component, and the
 * tests change the time scale to tell game time from real time. Durations are chosen a few frames
 * short of or past the moment of interest, so that rounding in the summed clock cannot decide a
 * result.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"

namespace rl::test {
namespace {

// The sequence keeps a reference to the flag across its wait, so the caller's variable must live
// until the sequence can no longer resume.
Sequence markAfterGameTime(float seconds, bool& done) {
  co_await wait(seconds);
  done = true;
}

Sequence markAfterRealTime(float seconds, bool& done) {
  co_await waitReal(seconds);
  done = true;
}

// The stage tells where the outer sequence stands: 0 while the inner one waits, 1 once it has
// ended, 2 a frame later.
Sequence markAfterNested(float seconds, bool& innerDone, int& stage) {
  co_await markAfterGameTime(seconds, innerDone);
  stage = 1;
  co_await nextFrame();
  stage = 2;
}

class TimingTest : public ::testing::Test, public EngineFixture {
 protected:
  // The engine lives in a base class and is therefore built before this member, which needs it.
  Recorder& owner = recorder(engine.createObject("Owner"), "owner");

  /// Frames of 1/60 s until `seconds` of real time have passed.
  void runRealSeconds(float seconds) { engine.runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

struct ClockCase {
  const char* name;
  float timeScale;
  float realSeconds;  // how long the test runs the frames
  bool gameWaitDone;  // a wait(1) has ended
  bool realWaitDone;  // a waitReal(1) has ended
};

class ClockTest : public TimingTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  const ClockCase& c = GetParam();
  engine.time().timeScale = c.timeScale;
  bool gameDone = false;
  bool realDone = false;
  owner.startSequence(markAfterGameTime(1.0f, gameDone));
  owner.startSequence(markAfterRealTime(1.0f, realDone));
  runRealSeconds(c.realSeconds);
  EXPECT_EQ(gameDone, c.gameWaitDone);
  EXPECT_EQ(realDone, c.realWaitDone);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, (1.0f / 60.0f) * c.timeScale);
}

// Game time is real time multiplied by the scale. At half speed 1.5 s gives 0.75 s, too little for
// wait(1), and 2.1 s gives 1.05 s, enough.
INSTANTIATE_TEST_SUITE_P(TimeScales, ClockTest,
                         ::testing::Values(ClockCase{"normal_before", 1.0f, 0.9f, false, false},
                                           ClockCase{"normal_after", 1.0f, 1.1f, true, true},
                                           ClockCase{"paused", 0.0f, 5.0f, false, true},
                                           ClockCase{"half_speed_short", 0.5f, 1.5f, false, true},
                                           ClockCase{"half_speed_long", 0.5f, 2.1f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingTest, ASequenceAwaitingAnotherGoesOnWhenTheInnerOneEnds) {
  bool innerDone = false;
  int stage = 0;
  owner.startSequence(markAfterNested(0.5f, innerDone, stage));
  runRealSeconds(0.45f);
  EXPECT_EQ(stage, 0);
  // Single frames are run here so that the loop stops in the very frame the inner sequence ends.
  // Running further would let the stage reach 2 before it is read.
  for (int i = 0; i < 10 && !innerDone; ++i) {
    engine.frame();
  }
  ASSERT_TRUE(innerDone);
  EXPECT_EQ(stage, 1) << "the outer sequence goes on in the frame the inner one ends";
  engine.frame();
  EXPECT_EQ(stage, 2);
}

TEST_F(TimingTest, StoppedSequenceNeverResumes) {
  bool done = false;
  const uint64_t id = owner.startSequence(markAfterGameTime(0.1f, done));
  owner.stopSequence(id);
  runRealSeconds(1.0f);
  EXPECT_FALSE(done);
}

TEST_F(TimingTest, DelayedCallsRunOnceOrRepeatAndStopWhenCancelledByName) {
  owner.callLater("Bump", 0.5f);
  EXPECT_TRUE(owner.isCallPending("Bump"));
  runRealSeconds(0.45f);
  EXPECT_EQ(owner.count, 0);
  runRealSeconds(0.1f);
  EXPECT_EQ(owner.count, 1);
  EXPECT_FALSE(owner.isCallPending("Bump"));

  owner.callLater("Bump", 0.25f, 0.25f);
  // This makes 61 frames, one more than a second, so the calls due at 0.25, 0.5, 0.75 and 1.0 s
  // have all run: 4 on top of the earlier 1.
  runRealSeconds(1.01f);
  EXPECT_EQ(owner.count, 1 + 4);
  owner.cancelCalls("Bump");
  runRealSeconds(1.0f);
  EXPECT_EQ(owner.count, 5);
}

TEST_F(TimingTest, DelayedCallsStandStillAtTimeScaleZero) {
  owner.callLater("Bump", 0.1f);
  engine.time().timeScale = 0;
  runRealSeconds(2.0f);
  EXPECT_EQ(owner.count, 0);
  engine.time().timeScale = 1;
  // The call was due after 0.1 s and gained nothing during the pause, so 12 frames at normal speed
  // are enough to reach it.
  runRealSeconds(0.2f);
  EXPECT_EQ(owner.count, 1);
}

TEST_F(TimingTest, ADestroyedOwnersSequencesAndCallsNeverRun) {
  bool done = false;
  owner.startSequence(markAfterGameTime(0.1f, done));
  owner.callLater("Bump", 0.1f);
  // Taken before the destroy, because owner is a plain reference and cannot tell that its target
  // is gone.
  Ref<Recorder> ref(&owner);
  engine.destroy(owner.object());
  runRealSeconds(1.0f);
  EXPECT_FALSE(done);
  EXPECT_FALSE(ref) << "a Ref to a destroyed component reads as null";
}

TEST_F(TimingTest, DestroyWithADelayWaitsThatLongInGameTime) {
  Ref<SceneObject> doomed(&engine.createObject("Doomed"));
  engine.destroy(*doomed, 1.0f);
  runRealSeconds(0.9f);
  EXPECT_TRUE(doomed);
  engine.time().timeScale = 0;
  runRealSeconds(1.0f);
  EXPECT_TRUE(doomed) << "delayed destroys follow game time";
  engine.time().timeScale = 1;
  // 54 frames before the pause and 12 after it make 1.1 s of game time, past the delay of 1 s.
  runRealSeconds(0.2f);
  EXPECT_FALSE(doomed);
  EXPECT_EQ(engine.find("Doomed"), nullptr);
}

TEST_F(TimingTest, DestroyingAComponentWithADelayLeavesItsObject) {
  Ref<Recorder> r(&owner);
  engine.destroy(owner, 0.5f);
  runRealSeconds(0.6f);
  EXPECT_FALSE(r);
  ASSERT_NE(engine.find("Owner"), nullptr);
  EXPECT_EQ(engine.find("Owner")->component<Recorder>(), nullptr);
}

}  // namespace
}  // namespace rl::test
