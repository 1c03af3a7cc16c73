// Level preparation: merging 100,000 vertices of 200 pieces into one mesh, beside a plain
// copy of the same bytes, so the combine's cost reads as a fraction of the copy's; and
// what the missions' combined levels cost to load and to draw from their start view.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "frontend/render/FramePlan.h"
#include "platform/render/Mesh.h"
#include "tools/MeshCombiner.h"

namespace rl {
namespace {

constexpr int kPieces = 200;
constexpr int kColumns = 25;
constexpr int kRows = 20;  // 500 vertices a piece

/// A patch of 25 × 20 vertices with positions, normals, tangents and texture coordinates.
std::shared_ptr<Mesh> piece() {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      m->vertices.emplace_back(static_cast<float>(c) * 0.1f, static_cast<float>(r) * 0.1f,
                               static_cast<float>((r * c) % 3) * 0.01f);
      m->normals.emplace_back(0, 0, -1);
      m->tangents.emplace_back(1, 0, 0, 1);
      m->uv.emplace_back(static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows);
    }
  }
  std::vector<int> indices;
  for (int r = 0; r + 1 < kRows; ++r) {
    for (int c = 0; c + 1 < kColumns; ++c) {
      const int i = r * kColumns + c;
      indices.insert(indices.end(),
                     {i, i + kColumns, i + 1, i + 1, i + kColumns, i + kColumns + 1});
    }
  }
  m->setTriangles(std::move(indices), 0);
  return m;
}

std::vector<CombineEntry> entries() {
  auto material = std::make_shared<Material>();
  std::vector<CombineEntry> out;
  for (int i = 0; i < kPieces; ++i) {
    CombineEntry e;
    e.mesh = piece();
    e.matrix = glm::rotate(glm::translate(Mat4(1), Vec3(static_cast<float>(i % 20) * 4, 0,
                                                        static_cast<float>(i / 20) * 4)),
                           glm::radians(static_cast<float>(i) * 7), Vec3(0, 1, 0));
    e.subMeshCount = 1;
    e.materials = {material};
    out.push_back(std::move(e));
  }
  return out;
}

/// Bytes of the pieces' lists the combine reads: positions, normals, tangents, texture
/// coordinates and triangle indices.
size_t bytesOf(const std::vector<CombineEntry>& list) {
  size_t n = 0;
  for (const CombineEntry& e : list) {
    const Mesh& m = *e.mesh;
    n += m.vertices.size() * sizeof(Vec3) + m.normals.size() * sizeof(Vec3) +
         m.tangents.size() * sizeof(Vec4) + m.uv.size() * sizeof(Vec2) +
         m.submeshes[0].size() * sizeof(int);
  }
  return n;
}

// Each iteration combines the 200 pieces once and copies the same bytes once, timing each
// by itself; the counters give both rates and the combine's share of the copy's rate.
void BM_CombineVsMemcpy(benchmark::State& state) {
  const std::vector<CombineEntry> list = entries();
  const size_t bytes = bytesOf(list);
  std::vector<char> target(bytes);
  int vertexCount = 0;
  for (const CombineEntry& e : list) {
    vertexCount += e.mesh->vertexCount();
  }
  double combineSeconds = 0;
  double copySeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::shared_ptr<Mesh> combined = MeshCombiner::GetMesh(list, vertexCount);
    benchmark::DoNotOptimize(combined->vertices.data());
    const auto t1 = Clock::now();
    char* out = target.data();
    for (const CombineEntry& e : list) {
      const Mesh& m = *e.mesh;
      auto copy = [&out](const void* from, size_t n) {
        std::memcpy(out, from, n);
        out += n;
      };
      copy(m.vertices.data(), m.vertices.size() * sizeof(Vec3));
      copy(m.normals.data(), m.normals.size() * sizeof(Vec3));
      copy(m.tangents.data(), m.tangents.size() * sizeof(Vec4));
      copy(m.uv.data(), m.uv.size() * sizeof(Vec2));
      copy(m.submeshes[0].data(), m.submeshes[0].size() * sizeof(int));
    }
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    combineSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
  state.counters["vertices"] = vertexCount;
  state.counters["combine_bytes_per_s"] = total / combineSeconds;
  state.counters["memcpy_bytes_per_s"] = total / copySeconds;
  state.counters["combine_share_of_memcpy"] = copySeconds / combineSeconds;
}
BENCHMARK(BM_CombineVsMemcpy)->Unit(benchmark::kMillisecond);

// Mission N (1..5) from a fresh game each time: the time its scene takes to load (the
// level template read and built), and the draw calls of the frame the player first sees,
// split into single meshes, merged batches and the sun's shadow draws.
void BM_MissionStartView(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  double loadMillis = 0;
  FramePlan plan;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->engine.scenes().readIndex()) {
      state.SkipWithError("the scene list does not load");
      return;
    }
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    if (!game->engine.scenes().loadScene(mission)) {
      state.SkipWithError("the mission does not load");
      return;
    }
    loadMillis +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    game->engine.runFrames(3);
    FramePlanner planner;
    planner.plan(game->engine, plan);
    game.reset();
    state.ResumeTiming();
  }
  size_t draws = 0;
  size_t batches = 0;
  for (const CameraView& v : plan.views) {
    draws += v.draws.size();
    batches += v.batches.size();
  }
  state.counters["load_ms"] = loadMillis / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = plan.drawCalls();
  state.counters["mesh_draws"] = static_cast<double>(draws);
  state.counters["batches"] = static_cast<double>(batches);
  state.counters["shadow_draws"] =
      static_cast<double>(plan.shadowDraws.size() + plan.shadowBatches.size());
}
BENCHMARK(BM_MissionStartView)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rl
