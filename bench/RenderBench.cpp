// Per-frame costs of the render data: particle simulation and visibility tests.

#include <benchmark/benchmark.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

namespace rl {
namespace {

// One frame of simulation for a steady population of live particles, spread over
// `systems` emitters (a big fire fight: impacts, smoke and tracers at once).
void BM_ParticleFrame(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const int systems = static_cast<int>(state.range(1));
  Engine engine;
  installRender(engine, PlatformOptions{});
  std::vector<ParticleSystem*> all;
  for (int i = 0; i < systems; ++i) {
    auto& ps = engine.createObject("Smoke").addComponent<ParticleSystem>();
    ps.maxParticles = total / systems;
    ps.startLifetime = 1e9f;  // keep the population steady
    ps.gravityModifier = 0.3f;
    ps.emissionRate = 0;
    ps.Emit(total / systems);
    all.push_back(&ps);
  }
  for (auto _ : state) {
    engine.frame();
    benchmark::DoNotOptimize(all.front()->particles().data());
  }
  state.SetItemsProcessed(state.iterations() * total);
  state.counters["particles"] = total;
}
BENCHMARK(BM_ParticleFrame)->Args({10000, 1})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

// Emission and expiry at a high rate: each frame makes and retires particles.
void BM_ParticleChurn(benchmark::State& state) {
  Engine engine;
  installRender(engine, PlatformOptions{});
  auto& ps = engine.createObject("Sparks").addComponent<ParticleSystem>();
  ps.maxParticles = 20000;
  ps.emissionRate = 60000;  // 1000 a frame at 60 frames per second
  ps.startLifetime = 0.16f;
  ps.Play();
  engine.runFrames(30);
  for (auto _ : state) {
    engine.frame();
  }
  state.counters["live"] = ps.particleCount();
}
BENCHMARK(BM_ParticleChurn)->Unit(benchmark::kMicrosecond);

// isVisible of many renderers against the main and weapon cameras, as pop-up figures
// and health bars ask every frame.
void BM_RendererVisibility(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  installRender(engine, PlatformOptions{});
  for (const char* name : {"Main Camera", "Weapon Camera"}) {
    auto& cam = engine.createObject(name).addComponent<Camera>();
    cam.cullingMask = name[0] == 'M' ? ~(1 << 8) : (1 << 8);
  }
  auto mesh = Primitives::box(Vec3{1});
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.createObject("Crate");
    o.transform().setPosition(
        {static_cast<float>(i % 40 - 20), 0, static_cast<float>(i / 40 - 10)});
    o.addComponent<MeshFilter>().mesh = mesh;
    renderers.push_back(&o.addComponent<MeshRenderer>());
  }
  for (auto _ : state) {
    int seen = 0;
    for (const MeshRenderer* r : renderers) {
      seen += r->isVisible() ? 1 : 0;
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RendererVisibility)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
