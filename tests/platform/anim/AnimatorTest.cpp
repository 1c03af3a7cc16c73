/*
 * Checks the Animator's state machine: which state each layer starts in, how parameters and
 * elapsed time move it on, and how layer weights, speed and game time act on it. Most tests load a
 * soldier whose machine comes from a controller in the test data, set parameters or enter a state
 * by name, then step frames. Setting a parameter only records a value; the transition it allows is
 * taken when a frame runs, whereas Play enters its state at once. The last tests cover machines
 * written inline in a scene and the errors for unusable controllers.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

constexpr float kFrame = 0.1f;

class AnimatorTest : public ::testing::Test {
 protected:
  // Has to come before a scene is loaded, since this makes the Animator type and the
  // AnimationSystem service available to the engine.
  AnimatorTest() { installAnimation(engine, PlatformOptions{}); }

  // A soldier whose machine is the "soldier" controller of the test data.
  Animator& soldier() {
    EXPECT_TRUE(engine.scenes().loadSceneText("animator scene", R"({"objects": [
      {"name": "Enemy", "components": [{"type": "Animator",
        "fields": {"controller": "soldier"}}]}]})"));
    return *engine.find("/Enemy")->component<Animator>();
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(AnimatorTest, StartsInTheDefaultStateOfEachLayer) {
  Animator& a = soldier();
  ASSERT_EQ(a.layerCount(), 2);
  EXPECT_TRUE(a.IsName("Idle"));
  EXPECT_TRUE(a.IsName("Aim", 1)) << "no default named: the first state";
  EXPECT_TRUE(a.GetBool("Idle")) << "parameters start at their data value";
  EXPECT_FALSE(a.GetBool("Walk"));
}

TEST_F(AnimatorTest, BoolParametersDriveTheTransitions) {
  // One parameter change, followed by one frame and the state the base layer must then be in.
  struct Step {
    const char* parameter;
    bool value;
    const char* stateAfter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The steps build on each other within a case. In the first, Walk alone leaves the machine in
  // Idle because the Idle parameter is still true; clearing it completes the conditions. In the
  // last, clearing Run during Attack changes nothing, and once Attacking is cleared the machine
  // goes to Idle, not back to Run.
  const Case cases[] = {
      {"walk needs idle off as well", {{"Walk", true, "Idle"}, {"Idle", false, "Walk"}}},
      {"run from idle and back", {{"Run", true, "Run"}, {"Run", false, "Idle"}}},
      {"run falls back to walk while walking",
       {{"Idle", false, "Idle"},
        {"Walk", true, "Walk"},
        {"Run", true, "Run"},
        {"Run", false, "Walk"}}},
      {"attack interrupts from any state",
       {{"Run", true, "Run"},
        {"Attacking", true, "Attack"},
        {"Run", false, "Attack"},
        {"Attacking", false, "Idle"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new load puts the parameters and the state back to their data values for the next case.
    Animator& a = soldier();
    for (const Step& s : c.steps) {
      a.SetBool(s.parameter, s.value);
      engine.frame(kFrame);
      EXPECT_TRUE(a.IsName(s.stateAfter))
          << "after " << s.parameter << "=" << s.value << " it is in " << a.currentStateName();
    }
  }
}

TEST_F(AnimatorTest, TransitionWithoutConditionsWaitsForTheEndOfTheState) {
  Animator& a = soldier();
  a.Play("Flinch");
  // No parameter is touched, so only time can end Flinch: it must still be there after 0.2 s and
  // be gone by 0.4 s.
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(a.IsName("Flinch"));
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(a.IsName("Idle"));
}

TEST_F(AnimatorTest, PlayEntersAStateAndNormalizedTimeFollowsIt) {
  Animator& a = soldier();
  a.SetBool("Run", true);  // or the machine leaves the state at once
  a.Play("Run", 0, 0.25f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
  engine.runFrames(5, kFrame);  // 0.5 s more of a 0.5 s loop
  // One full loop on top of the starting 0.25 gives 1.25, so the whole part tells how many passes
  // are done.
  EXPECT_NEAR(a.normalizedTime(), 1.25f, 1e-4) << "a loop keeps counting";

  // Kept true so the machine stays in Attack; once it is false, the next frame leads back to Idle.
  a.SetBool("Attacking", true);
  a.Play("Attack");  // 0.8 s, plays once
  // 1 s would be 1.25 lengths of the 0.8 s state, but the position stops at 1.
  engine.runFrames(10, kFrame);
  EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f) << "a state that plays once stops at its end";

  a.speed = 2;
  a.Play("Aim", 1);
  // 0.2 s of frames at speed 2 is 0.4 s of animation. The speed belongs to the whole component, so
  // it drives layer 1 as well.
  engine.runFrames(2, kFrame);
  EXPECT_NEAR(a.normalizedTime(1), 0.4f, 1e-4);
}

TEST_F(AnimatorTest, LayerWeightsStartFromDataAndAreClamped) {
  Animator& a = soldier();
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
  a.SetLayerWeight(1, 0.3f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.3f);
  // Above the range, so it is stored as 1.
  a.SetLayerWeight(1, 4);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1);
  a.SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1) << "the base layer always weighs 1";
}

TEST_F(AnimatorTest, MistakesAreLoggedOnceAndChangeNothing) {
  Animator& a = soldier();
  // Opened after the scene has loaded, so the counts below cover only the mistakes made here.
  LogCapture log;
  a.SetBool("Jump", true);
  a.SetBool("Jump", true);
  a.Play("Dance");
  a.Play("Dance");
  a.SetLayerWeight(5, 1);
  EXPECT_EQ(log.count("parameter \"Jump\" does not exist"), 1);
  EXPECT_EQ(log.count("no state \"Dance\""), 1);
  EXPECT_EQ(log.count("no layer 5"), 1);
  EXPECT_TRUE(log.contains("Animator on /Enemy"));
  EXPECT_TRUE(a.IsName("Idle"));
}

TEST_F(AnimatorTest, StandsStillWhenDisabledOrWhenGameTimeStops) {
  Animator& a = soldier();
  // The Run parameter is not set, so the first frame that really advances the machine will take it
  // out of this state.
  a.Play("Run");
  a.setEnabled(false);
  engine.runFrames(2, kFrame);
  EXPECT_EQ(a.normalizedTime(), 0);
  a.setEnabled(true);
  // Enabled again, but a frame now lasts 0 s of game time, so the position still may not move.
  engine.time().timeScale = 0;
  a.SetBool("Run", false);
  engine.runFrames(2, kFrame);
  EXPECT_EQ(a.normalizedTime(), 0);
  engine.time().timeScale = 1;
  // With the clock running again, the transition back to Idle is taken within a single frame.
  engine.frame(kFrame);
  EXPECT_TRUE(a.IsName("Idle"));
}

TEST_F(AnimatorTest, MachineCanBeWrittenInTheComponentFields) {
  ASSERT_TRUE(engine.scenes().loadSceneText("inline animator", R"({"objects": [
    {"name": "Snowman", "components": [{"type": "Animator", "fields": {
      "parameters": [{"name": "hidden", "value": true}],
      "layers": [{"name": "Base", "defaultState": "snowman_hide", "states": [
        {"name": "snowman_hide", "length": 1, "transitions": [
          {"to": "snowman_idle", "conditions": [{"parameter": "hidden", "value": false}]}]},
        {"name": "snowman_idle", "length": 1, "loop": true, "transitions": [
          {"to": "snowman_hide", "conditions": [{"parameter": "hidden"}]}]}]}]}}]}]})"));
  Animator& a = *engine.find("/Snowman")->component<Animator>();
  EXPECT_TRUE(a.IsName("snowman_hide"));
  a.SetBool("hidden", false);
  engine.frame(kFrame);
  EXPECT_TRUE(a.IsName("snowman_idle"));
  // Called by name with just the state, as the layer and start time can be left out. The state is
  // checked before another frame runs, because hidden is still false and would lead straight back
  // to snowman_idle.
  EXPECT_TRUE(a.call("Play", std::vector<Value>{std::string("snowman_hide")}));
  EXPECT_TRUE(a.IsName("snowman_hide"));
}

TEST_F(AnimatorTest, ControllerNamesAreLoggedWhenMissingAndRefusedWhenTheyLeaveTheFolder) {
  auto& controllers = engine.service<AnimationSystem>()->controllers();
  LogCapture log;
  EXPECT_FALSE(controllers.get("no_such_controller"));
  EXPECT_FALSE(controllers.get("no_such_controller"));
  EXPECT_EQ(log.count("no_such_controller"), 1);
  // Refused for the form of the name, with a message different from the one for a missing
  // controller.
  EXPECT_FALSE(controllers.get("../Audio/rifle_shot"));
  EXPECT_TRUE(log.contains("not a plain name"));
  // The length is text where a number is needed, so nothing is defined and the log names the
  // controller at fault.
  EXPECT_FALSE(controllers.define("bad", R"({"layers": [{"states": [{"length": "x"}]}]})"));
  EXPECT_TRUE(log.contains("animator controller \"bad\""));
}

}  // namespace
}  // namespace rl
