/*
 * Checks the easing curves on their own, then the service that runs value tweens on scene objects.
 * A tween is started with callbacks or with names of operations on its target, and each engine
 * frame then steps it: it reports a value, and in the step that reaches the end it also completes.
 * The first step reports the start value without advancing, so the frame counts below are one more
 * than duration divided by step. Most tests compare the ordered record of values and completions,
 * which also exposes extra or late calls.
 */
#include "platform/ui/Tweens.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// Exact end points matter because a finished tween should land on its target value. The same loop
// checks that each name converts back to its easing.
TEST(Easing, EveryEasingRunsFromZeroToOne) {
  for (Easing e : {Easing::Linear, Easing::EaseInQuad, Easing::EaseOutQuad, Easing::EaseInOutQuad,
                   Easing::EaseInSine, Easing::EaseOutSine, Easing::EaseInOutSine,
                   Easing::EaseOutBack, Easing::Spring}) {
    SCOPED_TRACE(easingName(e));
    EXPECT_NEAR(ease(e, 0), 0, 1e-6);
    EXPECT_NEAR(ease(e, 1), 1, 1e-6);
    Easing named = Easing::Linear;
    EXPECT_TRUE(easingFromName(easingName(e), named));
    EXPECT_EQ(named, e);
  }
}

TEST(Easing, ShapesAtChosenPoints) {
  struct Case {
    Easing easing;
    float t;
    float expected;
  };
  // The in-out sine curve is (1 - cos(pi * t)) / 2; at t = 0.25 that is about 0.1464.
  const float quarterSine = (1 - std::cos(std::numbers::pi_v<float> / 4)) / 2;
  const Case cases[] = {
      {Easing::Linear, 0.3f, 0.3f},
      {Easing::EaseInQuad, 0.5f, 0.25f},
      {Easing::EaseOutQuad, 0.5f, 0.75f},
      {Easing::EaseInOutQuad, 0.25f, 0.125f},
      {Easing::EaseInOutQuad, 0.75f, 0.875f},
      {Easing::EaseInOutSine, 0.25f, quarterSine},
      {Easing::EaseInOutSine, 0.5f, 0.5f},
      {Easing::EaseOutSine, 0.5f, std::sin(std::numbers::pi_v<float> / 4)},
      {Easing::Linear, 1.7f, 1},  // progress past the end is the end
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-5) << easingName(c.easing) << " at " << c.t;
  }
  // Code that receives eased values must cope with results beyond the end value partway through,
  // even though these curves finish at 1.
  EXPECT_GT(ease(Easing::EaseOutBack, 0.8f), 1);  // overshoots
  EXPECT_GT(ease(Easing::Spring, 0.3f), 1);
  EXPECT_FALSE([] {
    Easing e;
    return easingFromName("bouncy", e);
  }());
}

// Owns the record that callbacks write to and an object whose operations can be called by name.
class TweenService : public UiFixture {
 public:
  // The base class is built first, so the engine exists and knows Receiver before the object is
  // created. Members are initialised in declaration order, so target must stay declared before
  // receiver.
  TweenService()
      : target(engine.createObject("GP_Manager")), receiver(target.addComponent<Receiver>()) {}

  /// A tween that records each value and its completion in `seen`.
  ValueTween recorded(float from, float to, float duration) {
    ValueTween t;
    t.from = from;
    t.to = to;
    t.duration = duration;
    // Four significant digits hide float rounding, so the records can be compared as exact text.
    t.update = [this](float v) { seen.push_back(fmt::format("{:.4g}", v)); };
    t.complete = [this] { seen.push_back("done"); };
    return t;
  }

  SceneObject& target;
  Receiver& receiver;
  std::vector<std::string> seen;
};

TEST_F(TweenService, LinearValuesFollowGameTimeAndEndExactlyOnce) {
  tweens().valueTo(target, recorded(0, 10, 1));
  // Five frames cover the whole second; the sixth shows that nothing is reported after completion.
  engine.runFrames(6, 0.25f);
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "2.5", "5", "7.5", "10", "done"}));
  EXPECT_EQ(tweens().size(), 0u);
}

TEST_F(TweenService, NamedOperationsOfTheTargetReceiveEachValueAndTheEnd) {
  // As the armour bar: from 1 to 0, "UpdateArmor"-style update and "armorend"-style end.
  tweens().valueTo(target, 1, 0, 0.5f, "Volume", "Pause");
  engine.runFrames(4, 0.25f);
  EXPECT_EQ(receiver.calls,
            (std::vector<std::string>{"Volume 1", "Volume 0.5", "Volume 0", "Pause"}));
}

TEST_F(TweenService, AMisspeltOperationIsNamedOnceAndTheRestStillRuns) {
  LogCapture cap;
  tweens().valueTo(target, 0, 1, 0.5f, "UpdateArmour", "Pause");
  // The tween takes several steps, yet the missing name is logged once, not once per step, and the
  // completion is still sent.
  engine.runFrames(4, 0.25f);
  EXPECT_EQ(cap.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(
      cap.contains("tween on /GP_Manager: no component type has an operation named "
                   "\"UpdateArmour\""));
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Pause"}));
}

TEST_F(TweenService, EasedValuesFollowTheEasing) {
  ValueTween t = recorded(0, 100, 1);
  t.easing = Easing::EaseInOutSine;
  tweens().valueTo(target, std::move(t));
  engine.runFrames(5, 0.25f);
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "14.64", "50", "85.36", "100", "done"}));
}

TEST_F(TweenService, ScaledTweensWaitWhilePausedAndRealTimeOnesCarryOn) {
  std::vector<std::string> real;
  ValueTween r = recorded(0, 1, 0.5f);
  r.ignoreTimeScale = true;
  // These replace the callbacks from recorded, so the two tweens write to separate lists.
  r.update = [&](float v) { real.push_back(fmt::format("{:.4g}", v)); };
  r.complete = [&] { real.push_back("done"); };
  tweens().valueTo(target, std::move(r));
  tweens().valueTo(target, recorded(0, 1, 0.5f));

  engine.time().timeScale = 0;
  engine.runFrames(3, 0.25f);
  EXPECT_EQ(real, (std::vector<std::string>{"0", "0.5", "1", "done"}));
  // A paused tween is still stepped each frame, but with no time passing, so it repeats its start
  // value.
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "0", "0"}));

  engine.time().timeScale = 1;
  engine.runFrames(2, 0.25f);
  EXPECT_EQ(seen.back(), "done");
}

TEST_F(TweenService, AZeroLengthTweenReportsTheEndValueAndCompletesInItsFirstStep) {
  // NaN has its own case because each ordered comparison with it is false, so a plain test for
  // zero or less would not catch it.
  for (float duration : {0.0f, -1.0f, NAN}) {
    SCOPED_TRACE(duration);
    seen.clear();
    tweens().valueTo(target, recorded(5, 8, duration));
    engine.frame();
    // The start value 5 is never reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"8", "done"}));
    engine.frame();
    EXPECT_EQ(seen.size(), 2u);
  }
}

TEST_F(TweenService, ATweenStartedFromACompletionBeginsNextFrame) {
  // A pulse that restarts itself forever must not spin within one frame.
  int pulses = 0;
  // The lambda calls itself through the std::function, which must stay alive while frames run.
  // Each completion queues the next tween, so one is still waiting when the test ends.
  std::function<void()> pulse = [&] {
    ValueTween t;
    t.duration = 0;
    t.complete = [&] {
      ++pulses;
      pulse();
    };
    tweens().valueTo(target, std::move(t));
  };
  pulse();
  engine.runFrames(3);
  EXPECT_EQ(pulses, 3);
}

TEST_F(TweenService, StoppingAnObjectsTweensCancelsThemWithoutCompletion) {
  SceneObject& other = engine.createObject("Other");
  tweens().valueTo(target, recorded(0, 1, 1));
  tweens().valueTo(target, recorded(0, 1, 1));
  int otherSteps = 0;
  ValueTween o;
  o.update = [&](float) { ++otherSteps; };
  tweens().valueTo(other, std::move(o));

  engine.frame(0.25f);
  tweens().stop(target);
  EXPECT_EQ(tweens().countOf(target), 0);
  engine.runFrames(8, 0.25f);

  EXPECT_EQ(seen, (std::vector<std::string>{"0", "0"}));
  // One step before the stop and four after: at 0.25 s a step, starting from zero, that is the
  // default duration of 1 s.
  EXPECT_EQ(otherSteps, 5);
}

TEST_F(TweenService, StoppingOneTweenLeavesTheOthers) {
  const TweenId first = tweens().valueTo(target, recorded(0, 1, 0.25f));
  const TweenId second = tweens().valueTo(target, 0, 1, 0.25f, "Volume");
  // Stopped before any frame, so not even the start value is recorded.
  tweens().stop(first);
  EXPECT_FALSE(tweens().isRunning(first));
  EXPECT_TRUE(tweens().isRunning(second));
  engine.runFrames(2, 0.25f);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(receiver.calls.back(), "Volume 1");
}

TEST_F(TweenService, AnUpdateThatStopsItsOwnTweenGetsNoCompletion) {
  ValueTween t = recorded(0, 1, 0);
  // With zero length, the update and the completion fall in the same step, so the service must
  // check after the update whether the tween still exists.
  t.update = [&](float) { tweens().stop(target); };
  tweens().valueTo(target, std::move(t));
  engine.frame();
  EXPECT_TRUE(seen.empty());
}

TEST_F(TweenService, TweensOfADestroyedObjectVanishSilently) {
  tweens().valueTo(target, recorded(0, 1, 1));
  tweens().valueTo(target, 0, 1, 1, "Volume", "Pause");
  engine.frame(0.25f);
  // From here target and receiver refer to destroyed objects and must not be used.
  engine.destroy(target);
  LogCapture cap;
  engine.runFrames(6, 0.25f);
  EXPECT_EQ(seen, (std::vector<std::string>{"0"}));
  EXPECT_EQ(tweens().size(), 0u);
  EXPECT_EQ(cap.countAtLeast(LogLevel::Warning), 0);
}

TEST_F(TweenService, TweensOfAnInactiveObjectWait) {
  tweens().valueTo(target, recorded(0, 1, 0.5f));
  engine.frame(0.25f);
  target.setActive(false);
  // These four frames last twice the tween's duration. It resumes at 0.5 afterwards, so inactive
  // time is not caught up.
  engine.runFrames(4, 0.25f);
  target.setActive(true);
  engine.runFrames(2, 0.25f);
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "0.5", "1", "done"}));
}

}  // namespace
}  // namespace rl::test
