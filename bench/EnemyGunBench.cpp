// A soldier's gun in mission 1: bursts of 10 shots at a wall 8 m away, each a ray from the
// eyes gathered with every collider along it, the impact on the wall, a tracer and the
// shot sound. Reports the heap allocations per shot once warm; the goal is none.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "enemies/AI.h"
#include "enemies/NPCAttack.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "state/PlayerPref.h"

namespace rl {
namespace {

constexpr int kShotsPerBurst = 10;

void BM_EnemyGunBurst(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!game.loadMission(1)) {
    state.SkipWithError("mission 1 does not load");
    return;
  }
  engine.runFrames(5);
  PlayerPref::IsSoundOn = true;

  // High above the level, so only the wall is in the way.
  const Vec3 at{0, 200, 0};
  SceneObject& wall = engine.createObject("Wall");
  wall.setTag("Wood");
  wall.transform().setPosition(at + Vec3(0, 0.4f, 8));
  wall.addComponent<BoxCollider>().size = Vec3(4, 4, 0.5f);

  SceneObject& soldier = engine.createObject("Soldier");
  soldier.transform().setPosition(at);
  AI& brain = soldier.addComponent<AI>();
  brain.spawned = true;
  soldier.addComponent<AudioSource>().playOnAwake = false;
  NPCAttack& gun = soldier.addComponent<NPCAttack>();
  engine.runFrames(2);
  brain.TargetAIComponent = &brain;  // scattered as at a character
  brain.lastVisibleTargetPosition = at + Vec3(0, 0.4f, 8.2f);

  auto burst = [&] {
    for (int shot = 0; shot < kShotsPerBurst; ++shot) {
      gun.FireOneShot();
    }
  };
  for (int warm = 0; warm < 3; ++warm) {
    burst();
    engine.frame();
  }

  uint64_t allocations = 0;
  int64_t shots = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.frame();
    const uint64_t before = bench::allocationCount();
    const int firedBefore = gun.shotsFired;
    state.ResumeTiming();
    burst();
    state.PauseTiming();
    allocations += bench::allocationCount() - before;
    shots += gun.shotsFired - firedBefore;
    hits += gun.hitObject ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["allocs/shot"] =
      shots > 0 ? static_cast<double>(allocations) / static_cast<double>(shots) : 0;
}
BENCHMARK(BM_EnemyGunBurst)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
