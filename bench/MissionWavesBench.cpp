// Whole frames of mission 5, the harbour at night, once its target areas are cleared and
// its largest wave is all alive at once: the wave sequencer and its texts, the spawn
// points, the soldiers hunting the player through the container yard (brains, guns, the
// crowd on the navigation mesh, bone physics, animation), the floodlit level and every
// other part of the frame loop, with nothing drawn. Nobody dies (the soldiers' guns do no
// damage and they cannot be hurt), so the wave holds its size as long as the benchmark
// runs. Reported: the median and 95th-percentile frame times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "FrameTimes.h"
#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NPCAttack.h"
#include "enemies/NPCSpawner.h"
#include "enemies/WaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60;

/// Mission 5 with its guards put away, the waves let out, and the plan with the most
/// soldiers made to send all of them at once.
struct HarbourWave {
  bench::BenchGame game;
  std::string error;
  std::vector<AI*> soldiers;

  HarbourWave() {
    Engine& engine = game.engine;
    PlayerPref::MissionNo = 5;
    PlayerPref::TotalEnemy = 1000000;
    PlayerPref::KillEnemy = 0;
    if (!game.loadMission(5)) {
      error = "mission 5 does not load";
      return;
    }
    engine.frame(kFrame);
    SceneObject* guards = engine.find("/Guards");
    SceneObject* waves = engine.find("/Waves");
    WaveManager* sequencer = waves != nullptr ? waves->component<WaveManager>() : nullptr;
    if (guards == nullptr || sequencer == nullptr || sequencer->waves.empty()) {
      error = "mission 5 has no guards or no wave sequencer";
      return;
    }
    guards->setActive(false);
    if (FPSPlayer* player = engine.find("/FPS Player")->component<FPSPlayer>()) {
      player->hitPoints = 1e9f;
      player->maximumHitPoints = 1e9f;
    }
    // The largest plan goes first, every soldier of it out as fast as the points allow.
    auto size = [](const MultiDimensionalInt& plan) {
      int total = 0;
      for (int count : plan.NpcCounts) {
        total += count;
      }
      return total;
    };
    std::stable_sort(sequencer->waves.begin(), sequencer->waves.end(),
                     [&](const auto& a, const auto& b) { return size(a) > size(b); });
    MultiDimensionalInt& largest = sequencer->waves.front();
    largest.NpcLoads = largest.NpcCounts;
    std::fill(largest.NpcDelay.begin(), largest.NpcDelay.end(), 0.5f);
    waves->setActive(true);
    const int wanted = size(largest);
    for (int frame = 0; frame < 60 * 40 && static_cast<int>(soldiers.size()) < wanted; ++frame) {
      engine.frame(kFrame);
      for (Transform* point : waves->transform().children()) {
        for (AI* ai : point->object().componentsInChildren<AI>()) {
          if (std::find(soldiers.begin(), soldiers.end(), ai) == soldiers.end()) {
            ai->object().component<CharacterDamage>()->hitPoints = 1e9f;
            ai->object().component<NPCAttack>()->damage = 0;
            soldiers.push_back(ai);
          }
        }
      }
    }
    if (static_cast<int>(soldiers.size()) < wanted) {
      error = "the wave did not come out whole";
      return;
    }
    // Let them close in on the player before the clock starts.
    engine.runFrames(300, kFrame);
  }
};

void BM_HarbourLargestWave(benchmark::State& state) {
  HarbourWave wave;
  if (!wave.error.empty()) {
    state.SkipWithError(wave.error.c_str());
    return;
  }
  Engine& engine = wave.game.engine;
  FrameTimes frames;
  frames.run(state, engine, kFrame);

  int hunting = 0;
  for (const AI* ai : wave.soldiers) {
    hunting += ai->target ? 1 : 0;
  }
  state.counters["soldiers"] = static_cast<double>(wave.soldiers.size());
  state.counters["with_target"] = hunting;
  state.counters["p50_us"] = frames.at(0.5);
  state.counters["p95_us"] = frames.at(0.95);
}
BENCHMARK(BM_HarbourLargestWave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
