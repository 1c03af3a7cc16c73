// The window front end's cost per frame: planning what to draw (pure CPU, always runs)
// and drawing a mission-sized level into a window (needs a display; skipped without).

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/Window.h"
#include "frontend/render/FramePlan.h"
#include "frontend/render/SceneDrawer.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

namespace rl {
namespace {

/// A mission frame's world: the main and weapon cameras, a shadow-casting sun, 2,000
/// static level primitives in six colours, 40 moving props, a gun and two particle
/// effects.
void buildLevel(Engine& engine) {
  installRender(engine, PlatformOptions{});
  SceneObject& main = engine.createObject("Main Camera");
  main.setTag("MainCamera");
  main.transform().setPosition({0, 1.6f, -5});
  main.addComponent<Camera>().cullingMask = ~(1 << 8);
  Camera& weapon = engine.createObject("Weapon Camera", &main).addComponent<Camera>();
  weapon.depth = 1;
  weapon.cullingMask = 1 << 8;
  weapon.clearFlags = CameraClearFlags::DepthOnly;
  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({40, 60, 0});
  Light& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.shadows = LightShadows::Hard;

  const Color colours[] = {{0.6f, 0.4f, 0.2f, 1}, {0.55f, 0.55f, 0.5f, 1}, {0.3f, 0.45f, 0.2f, 1},
                           {0.5f, 0.2f, 0.1f, 1}, {0.4f, 0.4f, 0.42f, 1},  {0.7f, 0.65f, 0.5f, 1}};
  const char* shapes[] = {"box", "box", "cylinder", "box"};
  auto place = [&](const char* shape, const Vec3& at, const Color& colour, bool isStatic,
                   int layer) {
    SceneObject& o = engine.createObject("Prop");
    o.setLayer(layer);
    o.transform().setPosition(at);
    MeshFilter& filter = o.addComponent<MeshFilter>();
    filter.primitive = shape;
    filter.size = Vec3{1.2f, 1.5f, 1.2f};
    filter.ensureMesh();
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.material().color = colour;
    r.staticBatching = isStatic;
  };
  for (int i = 0; i < 2000; ++i) {
    place(shapes[i % 4],
          {static_cast<float>(i % 50) * 3 - 75, 0.75f, static_cast<float>(i / 50) * 3},
          colours[i % 6], true, 0);
  }
  for (int i = 0; i < 40; ++i) {
    place("sphere", {static_cast<float>(i % 10) * 4 - 20, 1, 5 + static_cast<float>(i / 10) * 4},
          colours[i % 6], false, 0);
  }
  place("box", {0.3f, 1.4f, -4.2f}, colours[4], false, 8);
  for (int i = 0; i < 2; ++i) {
    SceneObject& fx = engine.createObject("Smoke");
    fx.transform().setPosition({static_cast<float>(i) * 6 - 3, 1, 10});
    ParticleSystem& p = fx.addComponent<ParticleSystem>();
    p.startLifetime = 1e9f;
    p.emissionRate = 0;
    p.Emit(200);
  }
}

void BM_FramePlan_MissionLevel(benchmark::State& state) {
  Engine engine;
  buildLevel(engine);
  FramePlanner planner;
  FramePlan plan;
  planner.plan(engine, plan);  // the batches are built once, on the first frame
  for (auto _ : state) {
    planner.plan(engine, plan);
    benchmark::DoNotOptimize(plan.views.data());
  }
  state.counters["draw_calls"] = plan.drawCalls();
  state.counters["primitives"] = 2043;
}
BENCHMARK(BM_FramePlan_MissionLevel)->Unit(benchmark::kMicrosecond);

/// The frame drawn into a hidden 1280×720 window: `finish` false measures the CPU time to
/// build and submit it, true waits for the picture too (frames per second of the driver).
void drawFrames(benchmark::State& state, bool finish) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display (run under xvfb-run -a for the software renderer)");
    return;
  }
  // One window for the whole run: SDL does not always find the display again after its
  // video system was shut down once in the same process.
  static std::string why;
  static const std::unique_ptr<Window> window = [] {
    WindowOptions options;
    options.hidden = true;
    return Window::open(options, why);
  }();
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  window->setVsync(false);
  Engine engine;
  buildLevel(engine);
  {
    SceneDrawer drawer;
    DrawStats stats = drawer.draw(engine, 1280, 720);
    glFinish();
    for (auto _ : state) {
      stats = drawer.draw(engine, 1280, 720);
      if (finish) {
        glFinish();
      } else {
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
      }
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    if (finish) {
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
  }
}

void BM_DrawFrame_Submit(benchmark::State& state) {
  drawFrames(state, false);
}
BENCHMARK(BM_DrawFrame_Submit)->Unit(benchmark::kMillisecond);

void BM_DrawFrame_Finished(benchmark::State& state) {
  drawFrames(state, true);
}
BENCHMARK(BM_DrawFrame_Finished)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rl
