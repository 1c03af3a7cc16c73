// The interface's cost per frame on the processor: laying out and drawing the mission's
// head-up display into Dear ImGui's draw list (the graphics card's part is in the window
// benchmark).

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "BenchGame.h"
#include "frontend/ui/CanvasDrawer.h"
#include "frontend/ui/InterfaceScale.h"
#include "frontend/ui/UiFonts.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

void BM_MissionHudDrawList(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  if (!game.loadMission(1)) {
    state.SkipWithError("mission 1 does not load");
    return;
  }
  engine.runFrames(3);
  const InterfaceScale scale({1280, 720}, 1);
  engine.service<UiService>()->setScreenSize(scale.layoutSize());

  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2{1280, 720};
  io.DeltaTime = 1.0f / 60;
  UiFonts fonts;
  fonts.load(*io.Fonts, UiFonts::systemFiles(), UiFonts::charactersOf(game.options.dataRoot));
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
  const CanvasDrawer drawer(fonts, nullptr);

  int vertices = 0;
  for (auto _ : state) {
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    drawer.draw(engine, *list, scale, {});
    vertices = list->VtxBuffer.Size;
    ImGui::EndFrame();
  }
  state.counters["vertices"] = vertices;
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_MissionHudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
