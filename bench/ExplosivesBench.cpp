// A chain of explosive barrels in a small walled yard: twenty barrels of the shipped
// template in a line, each within the next one's blast, with a few soldiers of the
// shipped template standing by the line and the player watching from its end. The first
// barrel is set off and every frame is timed until the last blast has gone off: each
// blast collects what it reaches, hurts and throws it (soldiers die as ragdolls, counted
// as kills) and sets the next barrel off one delay later. Reported: the worst frame of
// the chain (the goal is under one frame's budget of 16.7 ms in a release build), the
// median frame, how many frames the chain took, the soldiers it killed and the explosions
// drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "enemies/CharacterDamage.h"
#include "enemies/ExplosiveObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kBarrels = 20;
/// Metres between two barrels: 200 × (1 − 3/7) ≈ 114 reaches the next, past its 40.
constexpr float kBarrelSpacing = 3;
constexpr int kSoldiers = 4;
/// The chain takes 20 delays of 0.2 s; past this many frames it has stalled.
constexpr int kFrameLimit = 600;

/// The yard: the mission's manager, registry, pool and shot effects, the player and his
/// camera rig, a floor and four walls (all on the navigation mesh).
std::string yard() {
  std::string walls;
  const struct {
    float x, z, sx, sz;
  } sides[] = {{0, -20, 80, 1}, {0, 20, 80, 1}, {-40, 0, 1, 40}, {40, 0, 1, 40}};
  for (const auto& w : sides) {
    walls += R"(, {"name": "Wall", "tag": "Concrete", "position": [)" + std::to_string(w.x) +
             ", 1.5, " + std::to_string(w.z) + R"(], "components": [
        {"type": "BoxCollider", "fields": {"size": [)" +
             std::to_string(w.sx) + ", 3, " + std::to_string(w.sz) +
             R"(], "navigationStatic": true}}]})";
  }
  return R"({"settings": {"navigation": {"cellSize": 0.25}}, "objects": [
    {"name": "GP_Manager", "template": "MissionHud", "components": [{"type": "GP_manager",
      "fields": {"GPZoom": {"WeaponCamera": "/Main Camera/Weapon Camera"}}}]},
    {"name": "NPC Manager", "components": [{"type": "NPCRegistry"}]},
    {"name": "Main Camera", "template": "PlayerCamera", "position": [38, 1.95, 4],
     "components": [{"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
    {"name": "FPS Player", "template": "Player", "position": [38, 1.05, 4]},
    {"name": "ObjectPool", "template": "ObjectPool"},
    {"name": "ShotEffects", "template": "ShotEffects"},
    {"name": "Floor", "tag": "Dirt", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [80, 1, 40], "navigationStatic": true}}]})" +
         walls + "]}";
}

struct Chain {
  bench::BenchGame game;
  std::string error;
  std::vector<ExplosiveObject*> barrels;

  Chain() {
    PlayerPref::MissionNo = 1;
    PlayerPref::TotalEnemy = 100;
  }

  /// The yard loaded afresh, the barrels and soldiers placed and a second played.
  bool build() {
    Engine& engine = game.engine;
    barrels.clear();
    if (!engine.scenes().loadSceneText("ChainYard", yard(), 1)) {
      error = "the yard does not load";
      return false;
    }
    engine.frame(kFrame);
    SceneObject* barrel = engine.templates().get("ExplosiveBarrel");
    SceneObject* soldier = engine.templates().get("Enemy");
    if (barrel == nullptr || soldier == nullptr) {
      error = "no barrel or soldier template";
      return false;
    }
    for (int i = 0; i < kBarrels; ++i) {
      const Vec3 at{-28.5f + kBarrelSpacing * static_cast<float>(i), 0.45f, 0};
      barrels.push_back(engine.spawn(*barrel, at, kIdentity)->component<ExplosiveObject>());
    }
    for (int i = 0; i < kSoldiers; ++i) {
      const Vec3 at{-20.0f + 12.0f * static_cast<float>(i), 0, 2.5f};
      engine.spawn(*soldier, at, kIdentity);
    }
    if (FPSPlayer* player = engine.find("/FPS Player")->component<FPSPlayer>()) {
      player->hitPoints = 1e9f;
      player->maximumHitPoints = 1e9f;
    }
    engine.runFrames(60, kFrame);
    return true;
  }

  bool allBlown() const {
    return std::all_of(barrels.begin(), barrels.end(),
                       [](const ExplosiveObject* b) { return b->audioPlayed; });
  }
};

void BM_BarrelChain(benchmark::State& state) {
  Chain chain;
  std::vector<double> frames;
  double worst = 0;
  double chainFrames = 0;
  int kills = 0;
  int drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LogCapture quiet;
    if (!chain.build()) {
      state.SkipWithError(chain.error.c_str());
      return;
    }
    const int killsBefore = PlayerPref::KillEnemy;
    chain.barrels.front()->ApplyDamage(1000);
    state.ResumeTiming();
    int frame = 0;
    for (; frame < kFrameLimit && !chain.allBlown(); ++frame) {
      const auto begin = std::chrono::steady_clock::now();
      chain.game.engine.frame(kFrame);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
              .count();
      frames.push_back(ms);
      worst = std::max(worst, ms);
    }
    state.PauseTiming();
    if (!chain.allBlown()) {
      state.SkipWithError("the chain stopped before its last barrel");
      return;
    }
    chainFrames = frame;
    kills = PlayerPref::KillEnemy - killsBefore;
    drawn = quiet.count("Explosion at");
    state.ResumeTiming();
  }
  std::sort(frames.begin(), frames.end());
  state.counters["worst_frame_ms"] = worst;
  state.counters["median_frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
  state.counters["chain_frames"] = chainFrames;
  state.counters["soldiers_killed"] = kills;
  state.counters["explosions_drawn"] = drawn;
}
BENCHMARK(BM_BarrelChain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rl
