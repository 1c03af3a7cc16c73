/*
 * Plays small keyframe clips on a three-object rig and compares the poses, colours and light
 * values that come out after a fixed number of frames. The fixture registers the clips by name
 * with the AnimationSystem, and the rig's Animation component then refers to them by those names.
 * Most tests load the rig, start clips, run frames and read the transforms or components back; one
 * goes through an Animator and its layers instead. The last two tests feed in broken or absent
 * clips and count the warnings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace rl {
namespace {

// Seconds per frame. Ten frames make 0.5 s, the midpoint of the one-second clips.
constexpr float kFrame = 0.05f;

// Clips of a small rig: the object itself slides or holds a place, its "Arm" turns and
// changes colour, its "Lamp" dims.
constexpr const char* kClips[][2] = {
    {"slide", R"({"length": 1, "curves": [{"path": "", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})"},
    {"holdA", R"({"length": 1, "wrapMode": "Loop", "curves": [{"property": "localPosition",
       "keys": [{"time": 0, "value": [2, 0, 0]}]}]})"},
    {"holdB", R"({"length": 1, "wrapMode": "Loop", "curves": [{"property": "localPosition",
       "keys": [{"time": 0, "value": [0, 4, 0]}]}]})"},
    {"steps", R"({"length": 1, "curves": [{"property": "localPosition", "interpolation": "step",
       "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 0.5, "value": [3, 0, 0]},
                {"time": 1, "value": [5, 0, 0]}]}]})"},
    {"ease", R"({"length": 1, "curves": [{"property": "localPosition", "interpolation": "smooth",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [8, 0, 0]}]}]})"},
    {"turn", R"({"length": 1, "wrapMode": "Loop", "curves": [{"path": "Arm",
       "property": "localRotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]})"},
    {"tilt", R"({"length": 1, "wrapMode": "Loop", "curves": [{"path": "Arm",
       "property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0, -1]},
                                            {"time": 1, "value": [0.7071, 0, 0, 0.7071]}]}]})"},
    {"glow", R"({"length": 1, "curves": [
       {"path": "Arm", "property": "MeshRenderer.material.color",
        "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1, 0.5]}]},
       {"path": "Lamp", "property": "Light.intensity",
        "keys": [{"time": 0, "value": 2}, {"time": 1, "value": 0}]}]})"},
};

class AnimationSamplingTest : public ::testing::Test {
 protected:
  // The animation module must be installed before its service can be asked for, and the clips must
  // be defined before a test loads a scene that names them.
  AnimationSamplingTest() {
    installRender(engine, PlatformOptions{});
    installAnimation(engine, PlatformOptions{});
    for (const auto& [name, text] : kClips) {
      EXPECT_TRUE(engine.service<AnimationSystem>()->clips().define(name, text)) << name;
    }
  }

  // Builds the entries of the rig's clip array, using each clip's name as its file as well:
  // {"name": "slide", "file": "slide"}, {"name": "holdA", "file": "holdA"} and so on. The
  // separator goes in front of all but the first, because JSON allows no trailing comma.
  static std::string clipList() {
    std::string list;
    for (const auto& [name, text] : kClips) {
      list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "file": ")" +
              name + R"("})";
    }
    return list;
  }

  // The text of a single object, used both inside a scene and as a template. Automatic play is off
  // so that a test alone decides what runs, and the Arm starts out white and unrotated, which
  // later checks rely on.
  static std::string rigText() {
    return R"({"name": "Rig", "components": [{"type": "Animation", "fields": {
        "playAutomatically": false, "clips": [)" +
           clipList() + R"(]}}], "children": [
        {"name": "Arm", "position": [0, 1, 0], "components": [
          {"type": "MeshFilter", "fields": {"primitive": "box"}},
          {"type": "MeshRenderer", "fields": {"materials": [{"color": [1, 1, 1, 1]}]}}]},
        {"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": 1}}]}]})";
  }

  // Loads the scene afresh on each call, so every case starts from a rig at rest at the origin.
  // The reference belongs to that load and should not be kept past the next one.
  Animation& rig() {
    EXPECT_TRUE(engine.scenes().loadSceneText("rig scene", "{\"objects\": [" + rigText() + "]}"));
    return *engine.find("/Rig")->component<Animation>();
  }
  Transform& at(const char* path) { return engine.find(path)->transform(); }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(AnimationSamplingTest, PlayingClipsPoseTheirObject) {
  struct Case {
    const char* what;
    std::function<void(Animation&)> start;
    float seconds;
    Vec3 position;
    bool playing;  // "slide" or the clip named last
  };
  // Returns a starter that runs later, after this call has ended, so it captures the name and mode
  // by value. The wrap mode is set explicitly, whatever the clip's own text says.
  auto play = [](const char* name, WrapMode mode) {
    return [=](Animation& a) {
      a.state(name)->wrapMode = mode;
      a.Play(name);
    };
  };
  // At 1.25 s a one-second clip is a quarter into its second pass: looping gives 10 * 0.25 = 2.5,
  // and running back gives 10 * 0.75 = 7.5. ClampForever and Once both rest at 10 and differ only
  // in whether they still count as playing. The smooth curve at t = 0.25 gives 3t² - 2t³ = 0.1875
  // - 0.03125 = 0.15625 of the way to 8.
  const Case cases[] = {
      {"loop wraps", play("slide", WrapMode::Loop), 1.25f, {2.5f, 0, 0}, true},
      {"ping-pong runs back", play("slide", WrapMode::PingPong), 1.25f, {7.5f, 0, 0}, true},
      {"clamp-forever holds the end",
       play("slide", WrapMode::ClampForever),
       1.5f,
       {10, 0, 0},
       true},
      {"once ends on its last key", play("slide", WrapMode::Once), 1.5f, {10, 0, 0}, false},
      {"step holds the key before", play("steps", WrapMode::Once), 0.45f, {1, 0, 0}, true},
      {"smooth eases", play("ease", WrapMode::Once), 0.25f, {8 * 0.15625f, 0, 0}, true},
      {"cross-fade midpoint blends",
       [](Animation& a) {
         // Half of the 0.5 s fade has passed at 0.25 s, so the pose is half of (2, 0, 0) plus half
         // of (0, 4, 0).
         a.Play("holdA");
         a.CrossFade("holdB", 0.5f);
       },
       0.25f,
       {1, 2, 0},
       true},
      {"a layer of weight 0.25 over the base",
       [](Animation& a) {
         // The upper layer takes its weight and the base keeps the rest: 0.75 * 2 = 1.5 in x and
         // 0.25 * 4 = 1 in y.
         a.state("holdB")->layer = 1;
         a.Play("holdA");
         a.Play("holdB");
         a.state("holdB")->weight = 0.25f;
       },
       0.5f,
       {1.5f, 1, 0},
       true},
      {"a fade-in from rest blends from where it stood",
       [](Animation& a) { a.CrossFade("holdB", 0.5f); },
       0.25f,
       {0, 2, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animation& a = rig();
    c.start(a);
    // Adding 0.5 rounds to the nearest frame count. Without it a quotient such as 0.45 / 0.05
    // could land just under 9 and lose a frame.
    engine.runFrames(static_cast<int>(c.seconds / kFrame + 0.5f), kFrame);
    const Vec3 p = at("/Rig").localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-3);
    EXPECT_NEAR(p.y, c.position.y, 1e-3);
    EXPECT_NEAR(p.z, c.position.z, 1e-3);
    EXPECT_EQ(a.isPlaying(), c.playing);
  }
}

// The first tilt key, (0, 0, 0, -1), is no rotation written with the opposite sign, and the second
// is 90 degrees about x. Their dot product is negative, so blending the raw numbers would take the
// long way round; the expected 45 degrees needs one key's sign flipped first.
TEST_F(AnimationSamplingTest, RotationsBlendAsRotationsAndStayUnitLength) {
  Animation& a = rig();
  a.state("turn")->layer = 1;
  a.Play("tilt");
  a.Play("turn");
  a.state("turn")->weight = 0.5f;
  for (int frame = 0; frame < 10; ++frame) {
    engine.runFrames(1, kFrame);
    // Checked on every frame, since a weighted sum of quaternions is shorter than one unless it is
    // normalised.
    ASSERT_NEAR(glm::length(at("/Rig/Arm").localRotation()), 1, 1e-5) << "frame " << frame;
  }
  // Half-way through the tilt, whose keys lie on opposite sides of the sphere, it stands at
  // 45 degrees; the turn at half weight lies half-way from there to its own rotation.
  const Quat tilt = quatFromEuler({45, 0, 0});
  const Quat turn = quatFromEuler({0, 90, 0});
  const Quat q = at("/Rig/Arm").localRotation();
  const float apart = angleBetween(tilt, turn);
  // Being half of the full angle away from both ends puts q at the middle of the shortest arc,
  // which neither check would show alone.
  EXPECT_NEAR(angleBetween(q, tilt), apart / 2, 0.1);
  EXPECT_NEAR(angleBetween(q, turn), apart / 2, 0.1);
}

TEST_F(AnimationSamplingTest, ColourAndNumberCurvesDriveTheirComponents) {
  Animation& a = rig();
  auto* renderer = engine.find("/Rig/Arm")->component<MeshRenderer>();
  // Taken before the clip plays, so that the original material can still be inspected after the
  // renderer has been tinted.
  const auto shared = renderer->materials[0];
  a.Play("glow");
  engine.runFrames(10, kFrame);
  const Color c = renderer->sharedMaterial()->color;
  EXPECT_NEAR(c.r, 0.5f, 1e-3);
  EXPECT_NEAR(c.g, 0, 1e-3);
  EXPECT_NEAR(c.b, 0.5f, 1e-3);
  // The first colour key has only three numbers and its alpha counts as 1, so half-way to 0.5 is
  // 0.75.
  EXPECT_NEAR(c.a, 0.75f, 1e-3);
  EXPECT_EQ(shared->color, (Color{1, 1, 1, 1})) << "the shared material is not tinted";
  EXPECT_NEAR(engine.find("/Rig/Lamp")->component<Light>()->intensity, 1, 1e-3);
}

TEST_F(AnimationSamplingTest, PropertiesNoPlayingClipAnimatesAreLeftToGameCode) {
  Animation& a = rig();
  // "turn" drives only the Arm's rotation and "slide" only the Rig's position, so this position
  // must come through exactly, even though another property of the same object is animated.
  at("/Rig/Arm").setLocalPosition({5, 6, 7});
  a.state("turn")->layer = 1;
  a.Play("slide");
  a.Play("turn");
  engine.runFrames(4, kFrame);
  EXPECT_EQ(at("/Rig/Arm").localPosition(), Vec3(5, 6, 7));
  EXPECT_NEAR(angleBetween(at("/Rig/Arm").localRotation(), quatFromEuler({0, 90, 0})), 0, 0.1);
  // Once stopped, the clip lets go: game code's own pose stays.
  a.Stop();
  at("/Rig").setLocalPosition({-1, 0, 0});
  at("/Rig/Arm").setLocalRotation(kIdentity);
  // These frames give a clip that had not let go the chance to overwrite the poses set above.
  engine.runFrames(4, kFrame);
  EXPECT_EQ(at("/Rig").localPosition(), Vec3(-1, 0, 0));
  EXPECT_EQ(at("/Rig/Arm").localRotation(), kIdentity);
}

TEST_F(AnimationSamplingTest, AClipOnASpawnedCopyDrivesTheCopy) {
  ASSERT_TRUE(engine.templates().define("Rig", rigText()));
  rig();
  // Looked up before the copy is spawned, while "/Rig" can mean only this object. From here on
  // both rigs are reached through their own pointers.
  SceneObject* original = engine.find("/Rig");
  SceneObject* copy = engine.spawn(*engine.templates().get("Rig"));
  ASSERT_NE(copy, nullptr);
  auto& a = *copy->component<Animation>();
  a.state("turn")->layer = 1;
  a.Play("glow");
  a.Play("turn");
  engine.runFrames(10, kFrame);
  // Starts from the given rig, because a path from the scene root would not say which of the two
  // Arms is meant.
  auto colorOf = [](SceneObject* rig) {
    return rig->findChild("Arm")->component<MeshRenderer>()->sharedMaterial()->color;
  };
  EXPECT_NEAR(colorOf(copy).r, 0.5f, 1e-3);
  EXPECT_NEAR(
      angleBetween(copy->findChild("Arm")->transform().localRotation(), quatFromEuler({0, 90, 0})),
      0, 0.1);
  EXPECT_EQ(colorOf(original), (Color{1, 1, 1, 1}));
  EXPECT_EQ(original->findChild("Arm")->transform().localRotation(), kIdentity);
  // The template is a third rig with its own Arm; playing on a copy must not tint what later
  // copies are made from.
  EXPECT_EQ(colorOf(engine.templates().get("Rig")), (Color{1, 1, 1, 1})) << "the template";
}

TEST_F(AnimationSamplingTest, AnimatorLayersPoseByTheirWeight) {
  // The controller's states name clips the fixture has already defined. With Upper at 0.5 the pose
  // is half holdA and half holdB, (1, 2, 0); at weight 0 only holdA's (2, 0, 0) remains.
  ASSERT_TRUE(engine.service<AnimationSystem>()->controllers().define("rig", R"({"layers": [
      {"name": "Base", "states": [{"name": "Hold", "loop": true, "file": "holdA"}]},
      {"name": "Upper", "weight": 0.5, "states": [{"name": "Lift", "loop": true, "file": "holdB"},
                                                   {"name": "Slide", "file": "slide"}]}]})"));
  ASSERT_TRUE(engine.scenes().loadSceneText("animator scene", R"({"objects": [{"name": "Rig",
      "components": [{"type": "Animator", "fields": {"controller": "rig"}}]}]})"));
  Animator& animator = *engine.find("/Rig")->component<Animator>();
  engine.runFrames(3, kFrame);
  EXPECT_NEAR(at("/Rig").localPosition().x, 1, 1e-4);
  EXPECT_NEAR(at("/Rig").localPosition().y, 2, 1e-4);
  animator.SetLayerWeight(1, 0);
  engine.runFrames(1, kFrame);
  EXPECT_NEAR(at("/Rig").localPosition().x, 2, 1e-4);
  EXPECT_NEAR(at("/Rig").localPosition().y, 0, 1e-4);
  // A state without a loop holds its last key; its clip's length decides its end.
  animator.SetLayerWeight(1, 1);
  animator.Play("Slide", 1);
  // 1.5 s, well past the one-second clip. The normalized time must stop at 1, and the layer at
  // full weight hides the base completely, giving x = 10.
  engine.runFrames(30, kFrame);
  EXPECT_NEAR(at("/Rig").localPosition().x, 10, 1e-4);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(1).normalizedTime, 1);
}

TEST_F(AnimationSamplingTest, BadClipFilesAreOneLineEachAndTheRestPlays) {
  struct Case {
    std::string text;
    const char* line;  // what the one warning says
    bool moves;        // the good curve still plays
  };
  // One key, so the position is 3 at any time and the check does not depend on how the clip's
  // length was read.
  constexpr const char* kGood =
      R"({"property": "localPosition", "keys": [{"time": 0, "value": [3, 0, 0]}]})";
  // The first two texts are not a clip object at all, so nothing of them can play. In the others
  // the faulty part alone is dropped, whether it is found in the text (a negative length, a short
  // value, a time of 1e300 that no float can hold) or only against the rig (a missing object,
  // field or component). The curve index in a message counts from 0, and the faulty curve comes
  // before or after the good one.
  const Case cases[] = {
      {"[1, 2", "animation clip \"bad\": ", false},
      {"[]", "expected an object", false},
      {R"({"length": -1, "curves": [)" + std::string(kGood) + "]}", "length: expected a number",
       true},
      {R"({"wrapMode": "Sometimes", "curves": [)" + std::string(kGood) + "]}",
       "expected a wrap mode", true},
      {R"({"curves": [{"property": "localSpin", "keys": [{"time": 0, "value": 1}]}, )" +
           std::string(kGood) + "]}",
       "curves[0].property: unknown property \"localSpin\"", true},
      {R"({"curves": [)" + std::string(kGood) +
           R"(, {"property": "localScale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
       "curves[1].keys[0].value: expected 3 numbers", true},
      {R"({"curves": [{"property": "localPosition", "keys": [{"time": 1e300, "value": [0, 0, 0]}]}, )" +
           std::string(kGood) + "]}",
       "curves[0].keys[0].time: expected a number", true},
      {R"({"curves": [{"path": "Leg", "property": "localPosition", "keys": [
           {"time": 0, "value": [0, 0, 0]}]}, )" +
           std::string(kGood) + "]}",
       "curves[0]: no object \"Leg\" below it", true},
      {R"({"curves": [{"path": "Lamp", "property": "Light.colour", "keys": [
           {"time": 0, "value": 1}]}, )" +
           std::string(kGood) + "]}",
       "curves[0]: Light has no number field \"colour\"", true},
      {R"({"curves": [{"path": "Lamp", "property": "MeshRenderer.material.color", "keys": [
           {"time": 0, "value": [1, 1, 1]}]}, )" +
           std::string(kGood) + "]}",
       "curves[0]: /Rig/Lamp has no MeshRenderer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The capture is in place before the engine exists, so warnings from defining, loading and
    // running all count. A new engine for each case lets the name "bad" be defined again without
    // traces of the previous text.
    LogCapture log;
    Engine fresh{EngineConfig{RIDGELINE_TEST_DATA, 7}};
    installRender(fresh, PlatformOptions{});
    installAnimation(fresh, PlatformOptions{});
    fresh.service<AnimationSystem>()->clips().define("bad", c.text);
    // Nothing calls Play here: the component starts its "clip" by itself. The loop keeps it
    // playing over the three frames, whatever length the text led to.
    ASSERT_TRUE(fresh.scenes().loadSceneText("bad clip scene", R"({"objects": [{"name": "Rig",
        "components": [{"type": "Animation", "fields": {"clip": "bad",
          "clips": [{"name": "bad", "file": "bad", "wrapMode": "Loop"}]}}],
        "children": [{"name": "Lamp", "components": [{"type": "Light"}]}]}]})"));
    fresh.runFrames(3, kFrame);
    // One line in total, so a fault must not be reported again on each of the three frames.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.line)) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_EQ(fresh.find("/Rig")->transform().localPosition().x, c.moves ? 3.0f : 0.0f);
    EXPECT_TRUE(fresh.find("/Rig")->component<Animation>()->IsPlaying("bad"))
        << "a clip without curves still keeps time";
  }
}

TEST_F(AnimationSamplingTest, AMissingClipFileIsOneLineAndTheEntryKeepsTime) {
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText("missing clip scene", R"({"objects": [{"name": "Rig",
      "components": [{"type": "Animation", "fields": {"clip": "walk",
        "clips": [{"name": "walk", "file": "NoSuchClip", "length": 2, "wrapMode": "Loop"}]}}]}]})"));
  engine.runFrames(10, kFrame);
  EXPECT_EQ(log.count("NoSuchClip"), 1);
  // The length comes from the entry, as there is no clip to supply it: 10 frames of 0.05 s are 0.5
  // s, a quarter of 2.
  EXPECT_NEAR(engine.find("/Rig")->component<Animation>()->normalizedTime("walk"), 0.25f, 1e-4);
}

}  // namespace
}  // namespace rl
