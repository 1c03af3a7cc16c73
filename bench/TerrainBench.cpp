// Cost of mission ground: growing a terrain the size of a mission's (640 m, 193 × 193
// points, five octaves of noise, two flat areas, four layers), and shot rays and the
// player's ground checks against its heightfield.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Terrain.h"

namespace rl {
namespace {

constexpr int kQueries = 1024;

// Shared by the ray benchmarks and BM_TerrainGrow, so both use the same ground. With 193 points
// there are 192 intervals along 640 m, about 3.3 m each.
void describe(Terrain& t) {
  t.size = {640, 640};
  t.resolution = 193;
  t.heightScale = 34;
  t.seed = 1207;
  t.noise = TerrainNoise{5, 130, 0.47f, 2.1f};
  t.flatAreas = {{{0, 14}, 34, 70, 0}, {{0, -38}, 14, 35, 0}};
  // Layer 0 keeps its default limits; the other three each change one.
  t.layers.resize(4);
  t.layers[1].minHeight = 9;
  t.layers[2].maxHeight = 0.04f;
  t.layers[3].minSlope = 27;
}

// The raw pointers refer to objects the engine owns, so they are valid only while it lives. Entry
// k of `from` belongs with entry k of `shots`.
struct Ground {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Physics* physics = nullptr;
  Terrain* terrain = nullptr;
  std::vector<Vec3> shots;  // from 1.6 m above the ground, level-ish, all directions
  std::vector<Vec3> from;

  Ground() {
    PlatformOptions options;
    installPhysics(*engine, options);
    installTerrain(*engine, options);
    physics = engine->service<Physics>();
    SceneObject& o = engine->createObject("Ground");
    // Activated only once the terrain is described and has its collider.
    o.setActive(false);
    terrain = &o.addComponent<Terrain>();
    describe(*terrain);
    o.addComponent<TerrainCollider>();
    o.setActive(true);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-250, 250), unit(-1, 1);
    for (int i = 0; i < kQueries; ++i) {
      const float px = x(rng), pz = x(rng);
      // The height is dereferenced unchecked, so the ±250 m range must stay within the terrain.
      from.push_back({px, *terrain->heightAt({px, 0, pz}) + 1.6f, pz});
      // Before normalising, the vertical part runs from -0.20 to 0.10, so shots lean slightly
      // downwards on average.
      shots.push_back(glm::normalize(Vec3{unit(rng), unit(rng) * 0.15f - 0.05f, unit(rng)}));
    }
  }
};

// Built on the first call, which each benchmark makes before its loop, and then shared. Benchmarks
// must leave it unchanged.
Ground& ground() {
  static Ground g;
  return g;
}

void BM_TerrainGrow(benchmark::State& state) {
  Engine engine;
  installTerrain(engine, PlatformOptions{});
  SceneObject& o = engine.createObject("Ground");
  // The object is never activated; the loop grows the terrain by calling rebuild directly.
  o.setActive(false);
  Terrain& t = o.addComponent<Terrain>();
  describe(t);
  for (auto _ : state) {
    t.rebuild();
    benchmark::DoNotOptimize(t.grid().heights().data());
  }
}
BENCHMARK(BM_TerrainGrow)->Unit(benchmark::kMillisecond);

void BM_TerrainShotRay(benchmark::State& state) {
  Ground& g = ground();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // One index serves both arrays, so each shot keeps its own starting point.
    const size_t k = i++ % kQueries;
    auto hit = g.physics->raycast(g.from[k], g.shots[k], 300);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerrainShotRay);

void BM_TerrainGroundCheck(benchmark::State& state) {
  Ground& g = ground();
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ % kQueries;
    // Over level ground the sphere's centre starts 1.6 m up and touches after 1.3 m, well within
    // the 2 m cast.
    auto hit = g.physics->sphereCast(g.from[k], 0.3f, {0, -1, 0}, 2);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_TerrainGroundCheck);

void BM_TerrainDominantLayer(benchmark::State& state) {
  Ground& g = ground();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.terrain->dominantLayerAt(g.from[i++ % kQueries]));
  }
}
BENCHMARK(BM_TerrainDominantLayer);

}  // namespace
}  // namespace rl
