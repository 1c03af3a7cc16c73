/*
 * Checks how the Animation component starts, blends, ends and stops clips, in an engine that is
 * stepped by hand with a fixed frame length. Components come from JSON scene text, so the reading
 * of their fields runs on the same path. A typical test loads the Enemy model, changes clip
 * states, plays, runs some frames and compares the position with frames times frame length.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

constexpr float kFrame = 0.05f;

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() { installAnimation(engine, PlatformOptions{}); }

  // An enemy model with the legacy clips, as scene data lists them.
  Animation& model(const std::string& extraFields = "") {
    // The extra fields land inside the fields object right after the clips list, so they have to
    // begin with a comma. Loading again replaces the scene, so a reference from an earlier call
    // must not be used afterwards.
    const std::string text = R"({"objects": [{"name": "Enemy", "components": [
      {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
        {"name": "idle", "length": 2},
        {"name": "walk", "length": 1},
        {"name": "shoot", "length": 0.5},
        {"name": "reload", "length": 1, "wrapMode": "ClampForever"}])" +
                             extraFields + "}}]}]}";
    EXPECT_TRUE(engine.scenes().loadSceneText("animation scene", text));
    return *engine.find("/Enemy")->component<Animation>();
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEndOfAClip) {
  struct Case {
    WrapMode mode;
    bool playing;
    float normalized;
  };
  // A 1 s clip, 1.25 s after it started.
  const Case cases[] = {
      {WrapMode::Default, false, 0},  // the component's Default means once
      {WrapMode::Once, false, 0},        {WrapMode::Loop, true, 0.25f},
      {WrapMode::PingPong, true, 0.75f}, {WrapMode::ClampForever, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wrapModeName(c.mode));
    // Loaded anew for each mode, so no play position carries over from the case before.
    Animation& a = model();
    a.state("walk")->wrapMode = c.mode;
    ASSERT_TRUE(a.Play("walk"));
    // After 1.25 s Loop is 0.25 into its second pass and PingPong is on its way back, at 2 - 1.25
    // = 0.75. Once has ended and reads 0, while ClampForever holds the end and still counts as
    // playing.
    engine.runFrames(25, kFrame);
    EXPECT_EQ(a.IsPlaying("walk"), c.playing);
    EXPECT_NEAR(a.normalizedTime("walk"), c.normalized, 1e-3);
  }
}

TEST_F(AnimationTest, ComponentWrapModeAppliesToClipsWithoutTheirOwn) {
  Animation& a = model(R"(, "wrapMode": "Loop")");
  // Needs a layer of its own, or playing it would stop walk.
  a.state("reload")->layer = 1;
  a.Play("walk");
  a.Play("reload");  // its own ClampForever wins
  // In 1.5 s walk has looped and is half through again, while reload, also 1 s long, stays at its
  // end.
  engine.runFrames(30, kFrame);
  EXPECT_TRUE(a.IsPlaying("walk"));
  EXPECT_NEAR(a.normalizedTime("walk"), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(a.normalizedTime("reload"), 1);
}

TEST_F(AnimationTest, PlayReplacesClipsOfTheSameLayerOnly) {
  Animation& a = model();
  a.state("idle")->layer = -1;
  a.state("walk")->layer = -1;
  a.Play("idle");
  a.Play("shoot");
  EXPECT_TRUE(a.IsPlaying("idle")) << "another layer plays on";
  a.Play("walk");
  EXPECT_FALSE(a.IsPlaying("idle"));
  EXPECT_TRUE(a.IsPlaying("walk"));
  EXPECT_TRUE(a.IsPlaying("shoot"));
}

TEST_F(AnimationTest, PlayingAClipAgainDoesNotRewindIt) {
  Animation& a = model();
  a.state("idle")->wrapMode = WrapMode::Loop;
  a.Play("idle");
  engine.runFrames(10, kFrame);
  // The clip is 0.5 s in by now; a rewind here would make the time below 0.
  a.Play("idle");
  EXPECT_NEAR(a.state("idle")->time, 0.5f, 1e-4);
}

TEST_F(AnimationTest, CrossFadeBlendsInTheNewClipAndStopsTheOld) {
  Animation& a = model(R"(, "wrapMode": "Loop")");
  a.Play("idle");
  a.CrossFade("walk", 0.5f);
  // 0.25 s is half of the 0.5 s fade, so both clips weigh 0.5.
  engine.runFrames(5, kFrame);
  EXPECT_NEAR(a.state("walk")->weight, 0.5f, 1e-4);
  EXPECT_NEAR(a.state("idle")->weight, 0.5f, 1e-4);
  EXPECT_TRUE(a.IsPlaying("idle"));
  // 0.55 s in all, a frame beyond the end of the fade, so rounding cannot leave idle a last bit of
  // weight.
  engine.runFrames(6, kFrame);
  EXPECT_FALSE(a.IsPlaying("idle")) << "faded out";
  EXPECT_FLOAT_EQ(a.state("walk")->weight, 1);
  EXPECT_TRUE(a.IsPlaying("walk"));
  EXPECT_TRUE(a.call("CrossFade", std::vector<Value>{std::string("shoot")}));
  EXPECT_TRUE(a.IsPlaying("shoot"));
}

TEST_F(AnimationTest, StopRewindsAndSpeedIsEditable) {
  Animation& a = model();
  a.state("walk")->speed = 2;
  a.Play("walk");
  engine.runFrames(5, kFrame);
  EXPECT_NEAR(a.normalizedTime("walk"), 0.5f, 1e-4);
  a.state("walk")->setNormalizedTime(0.9f);
  // Two frames at speed 2 add 0.2 to the 0.9 set above, which passes the end of the 1 s clip.
  engine.runFrames(2, kFrame);
  EXPECT_FALSE(a.IsPlaying("walk")) << "seeked past the end of a once clip";

  a.Play("idle");
  a.Play("shoot");
  // Moving shoot off idle's layer lets the next Play leave it running, so Stop has clips on two
  // layers to end.
  a.state("shoot")->layer = 1;
  a.Play("idle");
  a.Stop();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(a.state("idle")->time, 0);
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyWhenEnabled) {
  ASSERT_TRUE(engine.scenes().loadSceneText("auto", R"({"objects": [{"name": "Door",
    "components": [{"type": "Animation", "fields": {"clip": "open",
      "clips": [{"name": "open", "length": 1}]}}]}]})"));
  Animation& a = *engine.find("/Door")->component<Animation>();
  EXPECT_TRUE(a.IsPlaying("open"));
  // 1.05 s, one frame more than the clip needs.
  engine.runFrames(21, kFrame);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, UnknownClipIsLoggedOnce) {
  Animation& a = model();
  LogCapture log;
  EXPECT_FALSE(a.Play("dance"));
  // Shares the one log line with the failed Play above, since both name the same clip.
  a.CrossFade("dance");
  EXPECT_EQ(a.state("dance"), nullptr);
  EXPECT_EQ(log.count("Animation on /Enemy: no clip \"dance\""), 1);
}

TEST_F(AnimationTest, BadWrapModeInSceneDataFailsTheRead) {
  LogCapture log;
  EXPECT_FALSE(engine.scenes().loadSceneText("bad", R"({"objects": [{"name": "X",
    "components": [{"type": "Animation", "fields": {"wrapMode": "Sometimes"}}]}]})"));
  EXPECT_TRUE(log.contains("expected a wrap mode"));
}

}  // namespace
}  // namespace rl
