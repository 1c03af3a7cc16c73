// Per-frame cost of the player's view: the look, the aiming view, the head bob, the body
// model and the camera rig, for a player walking and turning in first person.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/Bootstrap.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"
#include "player/VerticalBob.h"
#include "player/VisibleBody.h"

namespace rl {
namespace {

// Appends ten looping clips and turns automatic play off. It returns the reference it was given,
// so it can wrap the addComponent call, as the shadow body's assignment below does. Calling it
// twice on one component would add the clips twice.
Animation& bodyClips(Animation& a) {
  a.playAutomatically = false;
  for (const char* name : {"idle2", "walk", "run", "jump", "strafeleft", "straferight",
                           "crouchidle", "crouchwalk", "crouchstrafeleft", "crouchstraferight"}) {
    a.clips.push_back({name, 1, WrapMode::Loop, {}});
  }
  return a;
}

// One frame of the view's components, called as the frame calls them, with the walker's
// state set as a walk forward while the view turns.
void BM_PlayerViewPerFrame(benchmark::State& state) {
  // The level is set through a static call and not put back here, so it also holds for benchmarks
  // that run later in the same process.
  Log::setMinLevel(LogLevel::Warning);
  Engine engine(EngineConfig{LaunchOptions{}.dataRoot, 7});
  LaunchOptions options;
  options.platform.memorySave = true;
  bootstrap(engine, options);
  // The scene text lists no objects, so the player, body model and cameras are built by hand
  // below.
  engine.scenes().loadSceneText("view bench", R"({"objects": []})");

  SceneObject& p = engine.createObject("FPS Player");
  // The player stays inactive until its components are added and the body's references are set, so
  // it is activated as a complete set.
  p.setActive(false);
  auto& input = p.addComponent<InputControl>();
  // Input, walker and player exist for the other components to find, but they are disabled and
  // oneFrame never calls them. Their state is written by hand further down.
  input.setEnabled(false);
  auto& walker = p.addComponent<FPSRigidBodyWalker>();
  walker.setEnabled(false);
  p.addComponent<FPSPlayer>().setEnabled(false);
  p.addComponent<Footsteps>();
  auto& aim = p.addComponent<Ironsights>();
  auto& vertical = p.addComponent<VerticalBob>();
  auto& horizontal = p.addComponent<HorizontalBob>();
  auto& body = p.addComponent<VisibleBody>();
  SceneObject& model = engine.createObject("PlayerBody");
  bodyClips(model.addComponent<Animation>());
  SceneObject& legs = engine.createObject("LegsMesh", &model);
  legs.addComponent<MeshRenderer>();
  SceneObject& shadow = engine.createObject("ShadowBody", &model);
  shadow.addComponent<MeshRenderer>();
  body.objectWithAnims = &model;
  body.AnimationComponentShadow = &bodyClips(shadow.addComponent<Animation>());
  body.fpSkinnedMesh = &legs;
  body.shadowSkinnedMesh = &shadow;
  p.setActive(true);

  SceneObject& c = engine.createObject("Main Camera");
  c.setActive(false);
  c.setTag("MainCamera");
  c.addComponent<Camera>();
  auto& rig = c.addComponent<CameraControl>();
  rig.playerObj = &p;
  auto& look = c.addComponent<SmoothMouseLook>();
  c.addComponent<Animation>().playAutomatically = false;
  engine.createObject("Weapon Camera", &c).addComponent<Camera>();
  c.setActive(true);

  walker.grounded = true;
  walker.moving = true;
  walker.inputY = 1;
  walker.inputX = 0.3f;
  input.lookX = 0.5f;
  input.lookY = 0.05f;
  // Whole engine frames come first, so that start-up work is over before the hooks are called
  // directly.
  engine.runFrames(120);

  Time& time = engine.time();
  const float dt = 1.0f / 60.0f;
  // Calls the hooks without going through the engine's frame, so it has to advance the clock
  // itself; otherwise the components would work with stale times. The updates run before the late
  // updates, and the rig comes last.
  auto oneFrame = [&] {
    time.deltaTime = dt;
    time.smoothDeltaTime = dt;
    time.time += dt;
    time.timeSinceLevelLoad += dt;
    aim.update();
    vertical.update();
    horizontal.update();
    look.update();
    body.lateUpdate();
    rig.lateUpdate();
  };
  for (int i = 0; i < 60; ++i) {
    oneFrame();
  }
  // Read after the 60 warm-up frames, so allocations made on the first direct calls are not
  // counted.
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    oneFrame();
    benchmark::DoNotOptimize(rig.followPoint());
  }
  const uint64_t allocations = bench::allocationCount() - before;
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // The rate flag divides iterations by elapsed time and the invert flag turns that into time per
  // frame: 1000 frames in 0.002 s give 500,000 per second, inverted 0.000002 s.
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerViewPerFrame);

}  // namespace
}  // namespace rl
