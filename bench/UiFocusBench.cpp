// Costs of the keyboard's and pads' focus: the check it makes every frame in a running
// mission, and one move across a screen of many buttons.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"

namespace rl {
namespace {

// The frame's check that the focused widget can still be reached, in Mission1 with the
// focus on one of the head-up display's buttons.
void BM_FocusRefreshInMission(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.loadMission(1)) {
    state.SkipWithError("Mission1 does not load");
    return;
  }
  game.engine.runFrames(5);
  UiFocus& focus = *game.engine.service<UiFocus>();
  focus.move(NavDirection::Down);
  if (focus.focused() == nullptr) {
    state.SkipWithError("nothing to focus in Mission1");
    return;
  }
  for (auto _ : state) {
    focus.refresh();
  }
}
BENCHMARK(BM_FocusRefreshInMission);

// One arrow press on a canvas of N buttons in rows of ten: every button is tried for
// whether a tap would reach it, then the nearest that way is chosen.
void BM_FocusMoveAcrossButtons(benchmark::State& state) {
  Engine engine;
  installUi(engine, PlatformOptions{});
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject& o = engine.createObject("Button", &canvas);
    RectTransform& rect = o.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {100, 30};
    rect.anchoredPosition = {static_cast<float>(10 + 120 * (i % 10)),
                             static_cast<float>(680 - 40 * (i / 10))};
    o.addComponent<Button>();
  }
  UiFocus& focus = *engine.service<UiFocus>();
  focus.next();
  bool right = true;
  for (auto _ : state) {
    focus.move(right ? NavDirection::Right : NavDirection::Left);
    right = !right;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FocusMoveAcrossButtons)->Arg(10)->Arg(50)->Arg(150);

}  // namespace
}  // namespace rl
