/*
 * Builds small scenes and checks the plan a frame is drawn from, without drawing anything.
 * `FramePlanner` walks the engine's cameras and, for each view, sorts what its layers show into
 * draws, static batches, particles and texts, with the sun and its shadow draws kept beside the
 * views. Tests create objects, call `plan()` and inspect the result. The planner lives as long as
 * the fixture, so its static batches carry over from one call to the next, and the batching tests
 * depend on that.
 */
#include <gtest/gtest.h>

#include "frontend/render/FramePlan.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"

namespace rl {
namespace {

/// A small world: a main camera at the origin looking along +Z, a weapon camera over it
/// drawing layer 8 only, a sun, and crates made to order.
class FramePlanTest : public ::testing::Test {
 protected:
  FramePlanTest() {
    installRender(engine, PlatformOptions{});
    SceneObject& main = engine.createObject("Main Camera");
    main.setTag("MainCamera");
    mainCamera = &main.addComponent<Camera>();
    SceneObject& weapon = engine.createObject("Weapon Camera", &main);
    weaponCamera = &weapon.addComponent<Camera>();
    // A depth above the main camera's puts this view second, and clearing depth alone keeps the
    // picture already drawn beneath it.
    weaponCamera->depth = 1;
    weaponCamera->cullingMask = 1 << 8;
    weaponCamera->clearFlags = CameraClearFlags::DepthOnly;
    SceneObject& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = LightShadows::Hard;
  }

  // The box is 1 m a side and has 24 vertices, which the batch tests count on. An alpha below 1 in
  // `color` puts the crate among the see-through surfaces.
  MeshRenderer& crate(const Vec3& position, const Color& color = {}, bool isStatic = false,
                      int layer = 0) {
    SceneObject& o = engine.createObject("Crate");
    o.transform().setPosition(position);
    o.setLayer(layer);
    o.addComponent<MeshFilter>().mesh = Primitives::box(Vec3{1});
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.material().color = color;
    r.staticBatching = isStatic;
    return r;
  }

  // The plan is new each time but the planner is not, so a second call shows what was reused.
  FramePlan plan() {
    FramePlan out;
    planner.plan(engine, out);
    return out;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 5}};
  Camera* mainCamera = nullptr;
  Camera* weaponCamera = nullptr;
  FramePlanner planner;
};

TEST_F(FramePlanTest, CamerasDrawInDepthOrderEachWithItsLayersAndView) {
  crate({0, 0, 10});
  crate({0, 0, -10});                        // behind the viewer
  crate({0.3f, -0.2f, 0.8f}, {}, false, 8);  // the gun, layer 8
  const FramePlan p = plan();
  ASSERT_EQ(p.views.size(), 2u);
  EXPECT_EQ(p.views[0].camera, mainCamera);
  EXPECT_EQ(p.views[0].clear, CameraClearFlags::Skybox);
  EXPECT_EQ(p.views[1].camera, weaponCamera);
  EXPECT_EQ(p.views[1].clear, CameraClearFlags::DepthOnly);
  EXPECT_EQ(p.views[0].viewport, (glm::ivec4{0, 0, 1280, 720}));
  // The main camera draws every layer in view: the crate ahead and the gun.
  EXPECT_EQ(p.views[0].draws.size(), 2u);
  ASSERT_EQ(p.views[1].draws.size(), 1u);
  // Column 3 of the model matrix is the translation, so this identifies the draw as the gun at z
  // 0.8.
  EXPECT_NEAR(p.views[1].draws[0].model[3].z, 0.8f, 1e-5f);
  ASSERT_TRUE(p.sun);
  EXPECT_TRUE(p.sun->castsShadows);
  EXPECT_FALSE(p.shadowDraws.empty());
}

TEST_F(FramePlanTest, TheDeathTintShowsOnlyWhileItsEffectIsOn) {
  ImageEffect& tint = mainCamera->object().addComponent<ImageEffect>();
  tint.tint = Color{1, 0.3f, 0.3f, 1};
  tint.setEnabled(false);
  EXPECT_FALSE(plan().views[0].tint);
  tint.setEnabled(true);
  const FramePlan p = plan();
  ASSERT_TRUE(p.views[0].tint);
  EXPECT_EQ(*p.views[0].tint, (Color{1, 0.3f, 0.3f, 1}));
  EXPECT_FALSE(p.views[1].tint) << "the weapon camera has no effect of its own";
}

TEST_F(FramePlanTest, SeeThroughSurfacesComeAfterSolidOnesFarthestFirst) {
  // The nearer pane is made first, so drawing in order of creation would fail the check. Blending
  // needs the pane at 20 m drawn before the one at 5 m, and both after the solid crate.
  crate({0, 0, 5}, {1, 1, 1, 0.5f});
  crate({0, 0, 20}, {1, 1, 1, 0.5f});
  crate({0, 0, 12});
  const FramePlan p = plan();
  const auto& draws = p.views[0].draws;
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].pass, SurfacePass::Opaque);
  EXPECT_EQ(draws[1].pass, SurfacePass::Transparent);
  EXPECT_GT(draws[1].distance, draws[2].distance);
}

// A level of two thousand static crates in three colours is a handful of draws.
TEST_F(FramePlanTest, ALevelOfStaticCratesIsAHandfulOfDraws) {
  const Color colours[] = {{0.6f, 0.4f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.3f, 0.5f, 0.2f, 1}};
  for (int i = 0; i < 2000; ++i) {
    // Forty crates a row, 1.5 m apart, run from x -30 to 28.5, and fifty rows run from z 5 to
    // 78.5.
    crate({static_cast<float>(i % 40) * 1.5f - 30, 0, 5 + static_cast<float>(i / 40) * 1.5f},
          colours[i % 3], true);
  }
  const FramePlan p = plan();
  // Static crates go into batches alone. One that also appeared here would be drawn twice.
  EXPECT_TRUE(p.views[0].draws.empty());
  EXPECT_GE(p.views[0].batches.size(), 1u);
  EXPECT_LE(p.drawCalls(), 16) << "sky, a few batches and their shadows";
  EXPECT_EQ(planner.staticBatches().memberCount(), 2000u);
}

// Moving, tinting or switching off one static crate rebuilds its batch and no other.
TEST_F(FramePlanTest, AChangedStaticRendererRebuildsOnlyItsBatch) {
  // The first two crates are 1.5 m apart and share a batch, while the third is far enough away to
  // get its own, which gives two batches for three crates.
  MeshRenderer& near = crate({0, 0, 5}, {}, true);
  crate({1.5f, 0, 5}, {}, true);
  crate({200, 0, 200}, {}, true);  // another patch of ground
  plan();
  EXPECT_EQ(planner.staticBatches().batches().size(), 2u);
  // Planning again with nothing touched sets the baseline: the rebuild count covers the latest
  // call and doesn't add up over calls.
  plan();
  EXPECT_EQ(planner.staticBatches().rebuiltLastUpdate(), 0) << "nothing changed";

  near.transform().setPosition({0, 1, 5});
  plan();
  EXPECT_EQ(planner.staticBatches().rebuiltLastUpdate(), 1) << "moved";
  near.material().color = Color{1, 0, 0, 1};
  plan();
  EXPECT_EQ(planner.staticBatches().rebuiltLastUpdate(), 1) << "re-coloured";
  const StaticBatch* first = planner.staticBatches().batches()[0];
  // Two boxes of 24 vertices make 48, so the re-coloured crate still shares its neighbour's batch:
  // a different colour doesn't split them.
  EXPECT_EQ(first->vertices.size(), 48u);

  near.object().setActive(false);
  plan();
  EXPECT_EQ(planner.staticBatches().rebuiltLastUpdate(), 1) << "switched off";
  EXPECT_EQ(planner.staticBatches().memberCount(), 2u);
  // The batch shrinks to the neighbour's 24 vertices, and the member count falls from three to
  // two.
  EXPECT_EQ(planner.staticBatches().batches()[0]->vertices.size(), 24u);
}

TEST_F(FramePlanTest, ParticleSystemsGoToTheCamerasOfTheirLayerByKind) {
  SceneObject& smoke = engine.createObject("Smoke");
  smoke.transform().setPosition({0, 0, 5});
  ParticleSystem& billboard = smoke.addComponent<ParticleSystem>();
  // Five particles still give one entry in the plan, as the lists hold systems and not particles.
  billboard.Emit(5);
  SceneObject& tracer = engine.createObject("Tracer", nullptr);
  tracer.setLayer(8);
  ParticleSystem& lines = tracer.addComponent<ParticleSystem>();
  lines.renderMode = ParticleRenderMode::Line;
  lines.Emit(1);
  const FramePlan p = plan();
  EXPECT_EQ(p.views[0].billboards.size(), 1u);
  // The main camera sees layer 8 as well, so the tracer is listed in both views, while the smoke
  // on layer 0 is missing from the weapon camera's.
  EXPECT_EQ(p.views[0].lines.size(), 1u);
  EXPECT_TRUE(p.views[1].billboards.empty());
  EXPECT_EQ(p.views[1].lines.size(), 1u);
}

TEST_F(FramePlanTest, TextsGoToTheCamerasOfTheirLayerWhileActiveAndNotEmpty) {
  auto text = [&](const char* name, const char* words, int layer) -> TextMesh& {
    SceneObject& o = engine.createObject(name);
    o.setLayer(layer);
    TextMesh& t = o.addComponent<TextMesh>();
    t.text = words;
    return t;
  };
  const TextMesh& sign = text("Sign", "EXIT", 0);
  const TextMesh& countdown = text("Countdown", "05:00", 8);
  // Three ways to be left out: no words, a disabled component and an inactive object. All are on
  // layer 0, so the layer can't be what hides them from the main camera.
  text("Blank", "", 0);
  text("Switched off", "OFF", 0).setEnabled(false);
  text("Hidden", "HIDDEN", 0).object().setActive(false);
  const FramePlan p = plan();
  ASSERT_EQ(p.views.size(), 2u);
  // The plan points at the scene's own components instead of copying them, so it must not be used
  // after those texts are destroyed.
  EXPECT_EQ(p.views[0].texts, (std::vector<const TextMesh*>{&sign, &countdown}));
  EXPECT_EQ(p.views[1].texts, (std::vector<const TextMesh*>{&countdown}));
}

}  // namespace
}  // namespace rl
