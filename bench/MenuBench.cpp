// The menu's costs on the shipped data: starting it (scene 0 read and built, then its
// first frame, in which every panel, the mission list and the shop stage are made ready),
// and a player's tap on a shop button answered in the same frame (the tap found through
// the widgets under the point, the selection shown, and the frame after it run).

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

using Clock = std::chrono::steady_clock;

/// What the menu's first frame must have made for the menu to be usable.
constexpr const char* kMenuParts[] = {
    "/MenuManager",
    "/MenuCanvas/MainMenu",
    "/MenuCanvas/LevelSelection/List/Mission1",
    "/MenuCanvas/LevelSelection/List/Mission5",
    "/MenuCanvas/Shop/List/Gun0/Select",
    "/MenuCanvas/Setting",
    "/ShopStage/Gun0",
};

/// Empty, so unloading the menu between runs falls outside the timed part.
constexpr const char* kEmptyScene = R"({"objects": []})";

/// The first part the menu lacks after its first frame, or null when it is whole: every
/// object above, and the mission list filled in (a first mission with its name).
const char* missingMenuPart(Engine& engine) {
  for (const char* path : kMenuParts) {
    if (engine.find(path) == nullptr) {
      return path;
    }
  }
  const SceneObject* name = engine.find("/MenuCanvas/LevelSelection/List/Mission1/LevelName");
  const Text* text = name ? name->component<Text>() : nullptr;
  if (text == nullptr || text->text.empty()) {
    return "mission name on its list";
  }
  return nullptr;
}

double millisSince(Clock::time_point begin, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - begin).count();
}

// Scene 0 loaded at once and its first frame run; `load_ms` and `first_frame_ms` split the
// mean between reading and building the scene and the components' start in the frame.
void BM_MenuStartup(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!engine.scenes().readIndex()) {
    state.SkipWithError("the scene list does not load");
    return;
  }
  double loadMillis = 0;
  double frameMillis = 0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    if (!engine.scenes().loadScene(0)) {
      state.SkipWithError("the menu does not load");
      return;
    }
    const Clock::time_point loaded = Clock::now();
    engine.runFrames(1);
    const Clock::time_point ran = Clock::now();
    loadMillis += millisSince(begin, loaded);
    frameMillis += millisSince(loaded, ran);

    state.PauseTiming();
    const char* missing = missingMenuPart(engine);
    engine.scenes().loadSceneText("Empty", kEmptyScene);
    state.ResumeTiming();
    if (missing != nullptr) {
      state.SkipWithError((std::string("the menu has no ") + missing).c_str());
      return;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadMillis / runs;
  state.counters["first_frame_ms"] = frameMillis / runs;
}
BENCHMARK(BM_MenuStartup)->Unit(benchmark::kMillisecond);

// One tap on a gun's entry in the shop list through the widget lookup, then the frame
// after it; the taps go to two guns in turn, so each one changes the selection.
void BM_ShopTap(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!engine.scenes().readIndex() || !engine.scenes().loadScene(0)) {
    state.SkipWithError("the menu does not load");
    return;
  }
  engine.runFrames(2);
  // As the main panel's shop button opens it.
  SceneObject* manager = engine.find("/MenuManager");
  Component* panels = manager ? manager->component("MM_Animation") : nullptr;
  Component* shop = manager ? manager->component("MM_manager") : nullptr;
  if (panels == nullptr || shop == nullptr || !panels->call("MenuToShop") ||
      !shop->call("MenutoShop") || !shop->call("Open_Waapon")) {
    state.SkipWithError("the shop does not open");
    return;
  }
  // Long enough for the panel to finish sliding in.
  engine.runFrames(120);

  UiService& ui = *engine.service<UiService>();
  Vec2 points[2];
  const char* paths[2] = {"/MenuCanvas/Shop/List/Gun2/Select", "/MenuCanvas/Shop/List/Gun3/Select"};
  for (int i = 0; i < 2; ++i) {
    SceneObject* button = engine.find(paths[i]);
    const RectTransform* rect = button ? button->component<RectTransform>() : nullptr;
    if (rect == nullptr) {
      state.SkipWithError((std::string("no button at ") + paths[i]).c_str());
      return;
    }
    points[i] = rect->screenRect(ui.screenSize()).center();
    if (!ui.tapAt(points[i])) {
      state.SkipWithError((std::string("a tap does not reach ") + paths[i]).c_str());
      return;
    }
    engine.runFrames(1);
  }

  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui.tapAt(points[next]));
    engine.runFrames(1);
    next = 1 - next;
  }
}
BENCHMARK(BM_ShopTap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
