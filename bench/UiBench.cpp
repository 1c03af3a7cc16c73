// Costs of the widget layer: stepping many tweens a frame, and laying out nested widgets.

#include <benchmark/benchmark.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"

namespace rl {
namespace {

class Counter : public Component {
 public:
  static constexpr const char* kTypeName = "Counter";
  float last = 0;
  template <class M>
  static void methods(M& m) {
    m("Show", &Counter::Show);
  }
  void Show(float v) { last = v; }
};

// Tween phase cost with N running tweens reporting by operation name (as the balance
// counters and bars do); each frame is 1/60 s and no tween ends during the run.
void BM_TweenStepByName(benchmark::State& state) {
  Engine engine;
  installUi(engine, PlatformOptions{});
  engine.registry().add<Counter>();
  Tweens& tweens = *engine.service<Tweens>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject& o = engine.createObject("Label");
    o.addComponent<Counter>();
    tweens.valueTo(o, 0, 1000, 1e9f, "Show");
  }
  for (auto _ : state) {
    tweens.onTweens(engine);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStepByName)->Arg(10)->Arg(100)->Arg(1000);

// Screen rectangle of a widget `depth` rect transforms below a canvas.
void BM_NestedScreenRect(benchmark::State& state) {
  Engine engine;
  installUi(engine, PlatformOptions{});
  SceneObject* parent = &engine.createObject("Canvas");
  RectTransform* leaf = &parent->addComponent<RectTransform>();
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& child = engine.createObject("Panel", parent);
    leaf = &child.addComponent<RectTransform>();
    leaf->anchorMin = {0, 0};
    leaf->anchorMax = {1, 1};
    leaf->sizeDelta = {-10, -10};
    parent = &child;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(leaf->screenRect({1280, 720}));
  }
}
BENCHMARK(BM_NestedScreenRect)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
}  // namespace rl
