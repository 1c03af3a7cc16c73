// The weapon's shot path in mission 1: a shotgun of 8 pellets fires a burst of 10 shots
// (80 rays, each hit handed to hit resolution, a tracer per pellet, the shot visuals)
// into a wall of props in front of the player. Reports the heap allocations per shot once
// warm; the goals are under 0.2 ms for the 10 shots and no allocation per shot.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {
namespace {

constexpr int kShotsPerBurst = 10;

void BM_ShotgunBurst(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!game.loadMission(1)) {
    state.SkipWithError("mission 1 does not load");
    return;
  }
  engine.runFrames(5);
  Camera* camera = Camera::main(engine);
  SceneObject* holder = engine.find("/Main Camera/Weapons");
  if (camera == nullptr || holder == nullptr) {
    state.SkipWithError("mission 1 has no weapon holder");
    return;
  }

  // A wall of crates 8 m ahead, across the whole spray.
  const Transform& view = camera->transform();
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      SceneObject& prop = engine.createObject("Prop");
      prop.setTag("Wood");
      prop.transform().setPosition(view.position() + view.forward() * 8.0f +
                                   view.right() * (static_cast<float>(column) - 2) +
                                   view.up() * (static_cast<float>(row) - 2));
      prop.transform().setRotation(view.rotation());
      prop.addComponent<BoxCollider>().size = Vec3(0.95f);
    }
  }

  SceneObject& gunObject = engine.createObject("Shotgun", holder);
  gunObject.setLayer(8);
  WeaponBehavior& gun = gunObject.addComponent<WeaponBehavior>();
  gun.weaponNumber = 5;
  gun.projectileCount = 8;
  gun.shotSpread = 0.05f;
  gun.bulletsPerClip = kShotsPerBurst;
  gun.bulletsToReload = kShotsPerBurst;
  gun.bulletMask = 1;
  gun.readyTime = 0;
  gun.fireSnd = nullptr;
  PlayerPref::AutoFire = false;  // the wall is no target; nothing shoots between bursts
  engine.runFrames(150);         // past the level's first seconds
  gun.InitializeWeapon();
  // Every call of Fire is a shot: no pause between shots on the shot clock.
  gun.fireRate = 0;
  gun.firingPauseMinimumTime = 1e9;

  auto burst = [&] {
    for (int shot = 0; shot < kShotsPerBurst; ++shot) {
      gun.Fire();
    }
  };
  for (int warm = 0; warm < 3; ++warm) {
    gun.bulletsLeft = kShotsPerBurst;
    burst();
    engine.frame();
  }

  uint64_t allocations = 0;
  int64_t shots = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gun.bulletsLeft = kShotsPerBurst;
    engine.frame();
    const uint64_t before = bench::allocationCount();
    state.ResumeTiming();
    burst();
    state.PauseTiming();
    allocations += bench::allocationCount() - before;
    shots += kShotsPerBurst - gun.bulletsLeft;
    state.ResumeTiming();
  }
  state.counters["shots/burst"] =
      static_cast<double>(shots) / static_cast<double>(state.iterations());
  state.counters["allocs/shot"] =
      shots > 0 ? static_cast<double>(allocations) / static_cast<double>(shots) : 0;
}
BENCHMARK(BM_ShotgunBurst)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
