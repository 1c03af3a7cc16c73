// The player's own cost per frame: every component on the player and on its camera rig
// (input, look, walker, camera, body, head bob, footsteps, vitals) run through one frame's
// hooks in mission 1, walking forward and turning, without the physics world's step and
// without the rest of the mission. Reports the allocations the loop made after a warm-up
// second; the goal is none.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

namespace rl {
namespace {

void BM_PlayerFrame(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!game.loadMission(1)) {
    state.SkipWithError("mission 1 does not load");
    return;
  }
  Input& input = *engine.service<Input>();
  input.setAxis("Joystick Move Y", 1);
  input.setAxis("Mouse X", 0.5f);
  engine.runFrames(60);

  std::vector<Component*> player;
  for (const char* path : {"/FPS Player", "/Main Camera", "/PlayerBody"}) {
    if (SceneObject* object = engine.find(path)) {
      for (const auto& c : object->allComponents()) {
        player.push_back(c.get());
      }
    }
  }
  if (player.empty()) {
    state.SkipWithError("mission 1 has no player");
    return;
  }

  Time& time = engine.time();
  const float frame = 1.0f / 60;
  auto runFrame = [&] {
    time.deltaTime = frame;
    time.smoothDeltaTime = frame;
    time.time += frame;
    time.timeSinceLevelLoad += frame;
    for (Component* c : player) {
      c->fixedUpdate();
    }
    for (Component* c : player) {
      c->update();
    }
    for (Component* c : player) {
      c->lateUpdate();
    }
  };
  for (int i = 0; i < 60; ++i) {
    runFrame();
  }
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    runFrame();
    ++frames;
  }
  state.counters["components"] = static_cast<double>(player.size());
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
