// Costs of the input kit, the minimap list and the host answer queue per frame.

#include <benchmark/benchmark.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/input/InputNames.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"

namespace rl {
namespace {

// One frame of the player's input reading: every button three ways and every axis, as the
// input mapping component does each frame.
void BM_InputReadAllControls(benchmark::State& state) {
  Input input;
  input.press("Fire");
  Engine engine;
  input.onFrameStart(engine);
  for (auto _ : state) {
    int count = 0;
    for (std::string_view name : InputNames::kButtons) {
      count += input.getButton(name) + input.getButtonDown(name) + input.getButtonUp(name);
    }
    float sum = 0;
    for (std::string_view name : InputNames::kAxes) {
      sum += input.getAxis(name);
    }
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() *
                          (3 * InputNames::kButtonCount + InputNames::kAxisCount));
}
BENCHMARK(BM_InputReadAllControls);

// The frame start with a busy front end: a handful of presses and every axis written.
void BM_InputFrameStart(benchmark::State& state) {
  Input input;
  Engine engine;
  for (auto _ : state) {
    input.press("Fire");
    input.release("Zoom");
    input.tap("Reload");
    for (std::string_view name : InputNames::kAxes) {
      input.setAxis(name, 0.5f);
    }
    input.onFrameStart(engine);
  }
}
BENCHMARK(BM_InputFrameStart);

// The list the front end draws each frame, for a mission's worth of markers.
void BM_MinimapCollectBlips(benchmark::State& state) {
  Engine engine;
  installMinimap(engine, PlatformOptions{});
  Minimap& minimap = *engine.service<Minimap>();
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& enemy = engine.createObject("Enemy");
    enemy.transform().setPosition({float(i), 0, float(i % 7)});
    minimap.attach(enemy, MinimapKind::Enemy);
  }
  std::vector<MinimapBlip> blips;
  for (auto _ : state) {
    minimap.collectBlips(blips);
    benchmark::DoNotOptimize(blips.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MinimapCollectBlips)->Arg(50)->Arg(500);

class AnswerSink : public Component {
 public:
  static constexpr const char* kTypeName = "AnswerSink";
  int received = 0;
  template <class M>
  static void methods(M& m) {
    m("SdkCallPaySuccess", &AnswerSink::paySuccess);
  }
  void paySuccess(std::string) { ++received; }
};

// Delivering a burst of host answers to "Sdk" at one frame start.
void BM_HostDeliverAnswers(benchmark::State& state) {
  LogCapture quiet;
  Engine engine;
  installHost(engine, PlatformOptions{});
  engine.registry().add<AnswerSink>();
  engine.createObject("Sdk").addComponent<AnswerSink>();
  Host& host = *engine.service<Host>();
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) {
      host.answer("SdkCallPaySuccess", "7");
    }
    host.onFrameStart(engine);
  }
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_HostDeliverAnswers);

}  // namespace
}  // namespace rl
