// Whole frames of a fight: soldiers patrolling the outpost of mission 1 and fighting each
// other and the player — their brains, guns, the crowd on the navigation mesh, the physics
// of their bones, the animation, the player's weapon firing and every other part of the
// frame loop, with nothing drawn. Half the soldiers are on the player's side, so every one
// of them finds a target; nobody dies (the guns do no damage, the player cannot be hurt),
// so the fight holds its size for as long as the benchmark runs. Reported: the median and
// 95th-percentile frame times, and how many times faster than real time the game runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "FrameTimes.h"
#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NPCAttack.h"
#include "enemies/WaypointGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "player/FPSPlayer.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60;

/// Mission 1 with its own guards taken away and `count` soldiers of the shipped template
/// placed on the navigation mesh round the player: every other one of the player's side,
/// every third one walking a route of its own.
struct Fight {
  bench::BenchGame game;
  std::string error;

  explicit Fight(int count) {
    Engine& engine = game.engine;
    if (!game.loadMission(1)) {
      error = "mission 1 does not load";
      return;
    }
    engine.frame(kFrame);
    if (SceneObject* guards = engine.find("/Guards")) {
      engine.destroy(*guards);
    }
    if (FPSPlayer* player = engine.find("/FPS Player")->component<FPSPlayer>()) {
      player->hitPoints = 1e9f;
      player->maximumHitPoints = 1e9f;
    }
    SceneObject* soldier = engine.templates().get("Enemy");
    Navigation* nav = engine.service<Navigation>();
    if (soldier == nullptr || nav == nullptr) {
      error = "no soldier template or no navigation";
      return;
    }
    SceneObject& fight = engine.createObject("Fight");
    const Vec3 centre = engine.find("/FPS Player")->transform().position();
    for (int i = 0; i < count; ++i) {
      // Rings of twelve, 6 m apart, from 8 m out.
      const float angle =
          static_cast<float>(i % 12) * (2 * 3.14159265f / 12) + static_cast<float>(i / 12);
      const float radius = 8.0f + 6.0f * static_cast<float>(i / 12 % 5);
      const Vec3 wanted = centre + Vec3{std::cos(angle) * radius, 0, std::sin(angle) * radius};
      const std::optional<Vec3> at = nav->samplePosition(wanted, 10);
      if (!at) {
        continue;
      }
      SceneObject* s = engine.spawn(*soldier, *at, Quat{1, 0, 0, 0});
      s->transform().setParent(&fight.transform());
      AI* ai = s->component<AI>();
      ai->factionNum = i % 2 == 0 ? 2 : 1;
      ai->attackRange = 60;
      if (i % 3 == 0) {
        SceneObject& route = engine.createObject("Route" + std::to_string(i), &fight);
        for (int p = 0; p < 3; ++p) {
          const Vec3 point = *at + Vec3{4.0f * static_cast<float>(p), 0, 3.0f};
          SceneObject& w = engine.createObject("P" + std::to_string(p), &route);
          w.transform().setPosition(nav->samplePosition(point, 5).value_or(*at));
        }
        route.addComponent<WaypointGroup>();
        ai->waypointGroup = route.component<WaypointGroup>();
      }
      s->component<NPCAttack>()->damage = 0;
      s->component<CharacterDamage>()->hitPoints = 1e9f;
      soldiers.push_back(s);
    }
    // The player holds the trigger of the rifle in hand and turns slowly.
    Input& input = *engine.service<Input>();
    input.setAxis("Mouse X", 0.05f);
    input.press("Fire");
    engine.runFrames(180, kFrame);
  }

  std::vector<SceneObject*> soldiers;
};

void runFight(benchmark::State& state) {
  Fight fight(static_cast<int>(state.range(0)));
  if (!fight.error.empty()) {
    state.SkipWithError(fight.error.c_str());
    return;
  }
  Engine& engine = fight.game.engine;
  FrameTimes frames;
  frames.run(state, engine, kFrame);

  int fighting = 0;
  for (SceneObject* s : fight.soldiers) {
    const AI* ai = s->component<AI>();
    fighting += ai != nullptr && ai->target ? 1 : 0;
  }
  state.counters["soldiers"] = static_cast<double>(fight.soldiers.size());
  state.counters["with_target"] = fighting;
  state.counters["p50_us"] = frames.at(0.5);
  state.counters["p95_us"] = frames.at(0.95);
  state.counters["x_real_time"] = kFrame * 1e6 / frames.at(0.5);
}

void BM_SoldiersFighting(benchmark::State& state) {
  runFight(state);
}
BENCHMARK(BM_SoldiersFighting)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

/// Mission 1 as it ships, its guards on their rounds, the player standing at the start:
/// how much faster than real time a headless mission runs.
void BM_HeadlessMission(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.loadMission(1)) {
    state.SkipWithError("mission 1 does not load");
    return;
  }
  Engine& engine = game.engine;
  engine.runFrames(60, kFrame);
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    engine.frame(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["x_real_time"] =
      static_cast<double>(state.iterations()) * kFrame / std::max(seconds, 1e-9);
}
BENCHMARK(BM_HeadlessMission)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
