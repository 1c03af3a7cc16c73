// The player's own cost per physics step: the control state read from the input kit and
// the walker's step (ground probe, stance, sprint, speeds, velocity change, jump, water),
// and a whole 50 Hz frame of a walking player on a floor (one Bullet body, its updates).

#include <benchmark/benchmark.h>

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"

namespace rl {
namespace {

constexpr const char* kRange = R"({"name": "Range", "objects": [
  {"name": "Floor", "tag": "Concrete", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [4000, 1, 4000]}}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, 0], "components": [
    {"type": "Camera"}, {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}},
    {"type": "SmoothMouseLook"}]},
  {"name": "FPS Player", "layer": 11, "position": [0, 1, 0], "components": [
    {"type": "RigidBody", "fields": {"mass": 80, "freezeRotation": true}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
    {"type": "FPSPlayer"}, {"type": "InputControl"}, {"type": "FPSRigidBodyWalker"},
    {"type": "Footsteps"}]}]})";

struct Range {
  LaunchOptions options;
  Engine engine{EngineConfig{LaunchOptions{}.dataRoot, 1}};
  InputControl* controls = nullptr;
  FPSRigidBodyWalker* walker = nullptr;

  bool load() {
    options.platform.memorySave = true;
    options.platform.language = "en";
    bootstrap(engine, options);
    if (!engine.scenes().loadSceneText("Range", kRange)) {
      return false;
    }
    engine.runFrames(10, 0.02f);
    SceneObject* player = engine.find("/FPS Player");
    controls = player->component<InputControl>();
    walker = player->component<FPSRigidBodyWalker>();
    engine.service<Input>()->press("Forward");
    engine.service<Input>()->press("Right");
    engine.runFrames(100, 0.02f);  // walking at full speed
    return true;
  }
};

void BM_WalkerStepAndInput(benchmark::State& state) {
  Range range;
  if (!range.load()) {
    state.SkipWithError("the range does not load");
    return;
  }
  Time& time = range.engine.time();
  time.inFixedStep = true;
  time.deltaTime = time.fixedDeltaTime;
  for (auto _ : state) {
    ++time.frameCount;  // a new frame's controls are read each time
    range.controls->readControls();
    range.walker->fixedUpdate();
    benchmark::DoNotOptimize(range.walker->moving);
  }
  time.inFixedStep = false;
}
BENCHMARK(BM_WalkerStepAndInput);

void BM_WalkingPlayerFrame(benchmark::State& state) {
  Range range;
  if (!range.load()) {
    state.SkipWithError("the range does not load");
    return;
  }
  for (auto _ : state) {
    range.engine.frame(0.02f);
  }
  benchmark::DoNotOptimize(range.walker->interpolatedPosition());
}
BENCHMARK(BM_WalkingPlayerFrame);

}  // namespace
}  // namespace rl
