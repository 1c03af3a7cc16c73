/*
 * Plays the player's animation clips on the PlayerBody template and on a small rig made from scene
 * text, and measures the poses they give. The animation tests pick a clip, advance the engine in
 * fixed 1/60 s frames and compare rotations or camera rates with set bounds, while a log capture
 * turns a logged complaint into a failure. One further test plays nothing and only reads renderer
 * settings on the body.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraControl.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with the render and animation modules installed; CameraControl is registered by hand
// because the rig scene names it as a component type and the loader must know it.
class PlayerClipsTest : public ::testing::Test {
 protected:
  PlayerClipsTest() {
    installRender(engine, PlatformOptions{});
    installAnimation(engine, PlatformOptions{});
    engine.registry().add<CameraControl>();
  }

  SceneObject& spawnBody() {
    SceneObject* body = engine.spawn(*engine.templates().get("PlayerBody"));
    EXPECT_NE(body, nullptr);
    return *body;
  }

  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 3}};
};

TEST_F(PlayerClipsTest, TheBodyWalksItsLegsInBothCopies) {
  LogCapture log;
  SceneObject& body = spawnBody();
  Animation& a = *body.component<Animation>();
  ASSERT_TRUE(a.Play("walk"));
  Transform& shadowLeg = body.findChild("ShadowBody/Hips/LeftUpperLeg")->transform();
  Transform& shownLeg = body.findChild("LegsMesh/Hips/LeftUpperLeg")->transform();
  const Quat start = shadowLeg.localRotation();
  // The largest angle from the starting pose is kept, because a looping walk may be back near its
  // start on the last frame.
  float widest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.runFrames(1, kFrame);
    widest = std::max(widest, angleBetween(start, shadowLeg.localRotation()));
    ASSERT_NEAR(angleBetween(shadowLeg.localRotation(), shownLeg.localRotation()), 0, 0.1)
        << "the first-person legs follow the shadow body's";
  }
  EXPECT_GT(widest, 20) << "the leg swings";
  EXPECT_TRUE(a.IsPlaying("walk"));
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

TEST_F(PlayerClipsTest, EveryBodyClipPlaysWithoutAComplaintAndLoops) {
  LogCapture log;
  SceneObject& body = spawnBody();
  Animation& a = *body.component<Animation>();
  EXPECT_TRUE(a.IsPlaying("idle2")) << "the body stands at rest by itself";
  const Transform& knee = body.findChild("ShadowBody/Hips/LeftUpperLeg/LeftLowerLeg")->transform();
  for (const char* name : {"idle2", "walk", "run", "jump", "strafeleft", "straferight",
                           "crouchidle", "crouchwalk", "crouchstrafeleft", "crouchstraferight"}) {
    SCOPED_TRACE(name);
    a.CrossFade(name, 0.2f);
    // 150 frames are 2.5 s, so the 0.2 s blend from the clip before is long over when the pose is
    // read.
    engine.runFrames(150, kFrame);
    EXPECT_TRUE(a.IsPlaying(name)) << "body clips loop";
    EXPECT_LT(angleBetween(knee.localRotation(), kIdentity), 150) << "a knee bends one way";
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

TEST_F(PlayerClipsTest, InFirstPersonTheWholeBodyCastsShadowsAndOnlyTheLegsShow) {
  SceneObject& body = spawnBody();
  const auto shadow = body.findChild("ShadowBody")->componentsInChildren<MeshRenderer>();
  const auto legs = body.findChild("LegsMesh")->componentsInChildren<MeshRenderer>();
  // More shadow renderers than leg renderers also means the shadow list is not empty, so its loop
  // below does check something.
  ASSERT_GT(shadow.size(), legs.size());
  for (const MeshRenderer* r : shadow) {
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::ShadowsOnly) << r->object().path();
  }
  for (const MeshRenderer* r : legs) {
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off) << r->object().path();
    EXPECT_NE(r->object().path().find("Leg"), std::string::npos) << r->object().path();
  }
}

// The camera's clips drive the rig's tipping rates and the weapon pivot's clips turn the
// pivot itself; the one-off kicks come back to rest.
TEST_F(PlayerClipsTest, CameraAndWeaponKicksReturnToRest) {
  struct Case {
    const char* clip;
    bool camera;  // drives the rig's rates rather than turning the object
    bool loops;
  };
  const Case cases[] = {
      {"CameraJump", true, false},       {"CameraLand", true, false},
      {"CameraIdle", true, true},        {"WeaponPivotVert", false, true},
      {"WeaponPivotJump", false, false}, {"WeaponPivotLand", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    LogCapture log;
    // Each case loads its own scene, so a pose left by one clip cannot carry into the next; the
    // clip is bound to the name kick whichever file it comes from.
    ASSERT_TRUE(engine.scenes().loadSceneText(
        "rig scene", std::string(R"({"objects": [{"name": "Rig", "components": [
        {"type": "CameraControl"},
        {"type": "Animation", "fields": {"clips": [{"name": "kick", "file": ")") +
                         c.clip + R"("}]}}]}]})"));
    SceneObject& rig = *engine.find("/Rig");
    const CameraControl& rates = *rig.component<CameraControl>();
    Animation& a = *rig.component<Animation>();
    ASSERT_TRUE(a.Play("kick"));
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      engine.runFrames(1, kFrame);
      widest =
          std::max(widest, c.camera ? std::abs(rates.CameraPitchAmt)
                                    : angleBetween(rig.transform().localRotation(), kIdentity));
    }
    // CameraIdle is the one case expected to stay under its limit; the others must pass 0.1 of
    // pitch rate or 0.5 of turn at some frame.
    EXPECT_EQ(widest > (c.camera ? 0.1f : 0.5f), std::string(c.clip) != "CameraIdle") << "it kicks";
    EXPECT_EQ(a.IsPlaying("kick"), c.loops);
    // The 30 frames last 0.5 s, by which time a one-off clip must have stopped and left rates,
    // rotation and position at zero; a looping clip is still playing, so it has no rest to check.
    if (!c.loops) {
      EXPECT_NEAR(rates.CameraPitchAmt, 0, 1e-4);
      EXPECT_NEAR(rates.CameraRollAmt, 0, 1e-4);
      EXPECT_NEAR(angleBetween(rig.transform().localRotation(), kIdentity), 0, 1e-3);
      EXPECT_NEAR(glm::length(rig.transform().localPosition()), 0, 1e-5);
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  }
}

}  // namespace
}  // namespace rl
