#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "frontend/ui/UiFonts.h"

namespace rl::test {

/// An ImGui frame without a window or graphics card: the game's fonts baked on the
/// processor, and a draw list to draw into and read back.
class DrawListFixture : public ::testing::Test {
 protected:
  DrawListFixture() {
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2{1280, 720};
    io.DeltaTime = 1.0f / 60;
    fonts.load(*io.Fonts, UiFonts::systemFiles(), UiFonts::charactersOf(RIDGELINE_DATA_ROOT));
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    ImGui::NewFrame();
    list = ImGui::GetBackgroundDrawList();
  }
  ~DrawListFixture() override {
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
  }

  /// The box round every vertex drawn since `from`.
  struct Box {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
    bool empty() const { return min.x > max.x; }
  };
  Box boxSince(int from) const {
    Box b;
    for (int i = from; i < list->VtxBuffer.Size; ++i) {
      const ImVec2 p = list->VtxBuffer[i].pos;
      b.min = ImVec2{std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
      b.max = ImVec2{std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
  }
  int vertices() const { return list->VtxBuffer.Size; }

  ImGuiContext* context = nullptr;
  UiFonts fonts;
  ImDrawList* list = nullptr;
};

}  // namespace rl::test
