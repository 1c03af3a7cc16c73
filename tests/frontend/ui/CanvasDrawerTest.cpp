/*
 * Draws pictures, labels and whole canvases into an ImGui draw list without a window, then reads
 * the vertices, colours and triangles back to judge the result. DrawListFixture supplies the
 * frame, the fonts and the list. The list keeps growing during a test, so a test notes the vertex
 * or index count before drawing and looks at what was added after it. Some tests call drawPicture,
 * drawText or breakLines directly, while CanvasScene loads a scene into an engine and draws it at
 * a chosen window size. The last test checks the arithmetic of InterfaceScale without drawing.
 */
#include "frontend/ui/CanvasDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/DrawListFixture.h"
#include "frontend/ui/InterfaceScale.h"
#include "frontend/ui/TextLayout.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace rl::test {
namespace {

/// Whether any triangle drawn since index `from` covers `p`.
bool covered(const ImDrawList& list, int fromIndex, ImVec2 p) {
  // Cross product of ab and ac: its sign tells on which side of the line through a and b the point
  // c lies, and zero means on the line. With a (0,0), b (10,0) and c (0,10) it is 100; swapping a
  // and b turns the sign.
  auto side = [](ImVec2 a, ImVec2 b, ImVec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  // Three indices make a triangle, so `fromIndex` has to fall between triangles, as the buffer's
  // size before a draw call does.
  for (int i = fromIndex; i + 2 < list.IdxBuffer.Size; i += 3) {
    const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos;
    const ImVec2 b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos;
    const ImVec2 c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // The point is inside when it lies on the same side of all three edges. Accepting either sign
    // makes the winding irrelevant, and a point on an edge counts as covered. Colour is not looked
    // at, so a transparent triangle covers too.
    if (!(negative && positive)) {
      return true;
    }
  }
  return false;
}

class PictureFill : public DrawListFixture {};

// What a fill amount leaves of a 200 × 100 picture, tested at the middle of each quarter.
TEST_F(PictureFill, AFillAmountCutsTheBarFromTheLeftAndTheDialClockwiseFromTwelve) {
  const ImVec2 tl{100, 100}, br{300, 200};
  // The picture's centre is (200, 150), and these points lie 50 across and 25 up or down from it,
  // well away from the cuts at a half or a quarter.
  const ImVec2 topRight{250, 125}, bottomRight{250, 175}, bottomLeft{150, 175}, topLeft{150, 125};
  struct Case {
    Image::FillMethod method;
    float fill;
    bool tr, br, bl, tl;
  };
  using M = Image::FillMethod;
  // Half a bar ends at x = 200, which keeps the points at 150 and drops those at 250. On the dial
  // the top right point lies about 63 degrees past twelve: a quarter (90 degrees) covers it, a
  // tenth (36 degrees) does not.
  const Case cases[] = {
      {M::Horizontal, 1, true, true, true, true},
      {M::Horizontal, 0.5f, false, false, true, true},
      {M::Horizontal, 0, false, false, false, false},
      {M::Radial, 0.25f, true, false, false, false},
      {M::Radial, 0.5f, true, true, false, false},
      {M::Radial, 0.75f, true, true, true, false},
      {M::Radial, 1, true, true, true, true},
      {M::Radial, 0.1f, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.method == M::Radial ? "radial " : "horizontal ") << c.fill);
    // Counts indices rather than vertices, because covered() walks the index buffer.
    const int from = list->IdxBuffer.Size;
    CanvasDrawer::drawPicture(*list, tl, br, nullptr, IM_COL32_WHITE, c.method, c.fill);
    EXPECT_EQ(covered(*list, from, topRight), c.tr);
    EXPECT_EQ(covered(*list, from, bottomRight), c.br);
    EXPECT_EQ(covered(*list, from, bottomLeft), c.bl);
    EXPECT_EQ(covered(*list, from, topLeft), c.tl);
  }
  // A tenth of the dial reaches just past twelve o'clock towards the right.
  const int from = list->IdxBuffer.Size;
  CanvasDrawer::drawPicture(*list, tl, br, nullptr, IM_COL32_WHITE, Image::FillMethod::Radial,
                            0.1f);
  // This point is 15 right of the centre and 40 above it, about 21 degrees past twelve and so
  // inside the 36 drawn. The next one is its mirror image, which a dial running the other way
  // would cover.
  EXPECT_TRUE(covered(*list, from, ImVec2{215, 110}));
  EXPECT_FALSE(covered(*list, from, ImVec2{185, 110}));
}

class Labels : public DrawListFixture {};

TEST_F(Labels, TextSitsInItsRectangleAsItsAlignmentSays) {
  const ImVec2 tl{100, 100}, br{400, 300};
  const float size = 26;
  using A = Text::Alignment;
  // column 0 left, 1 centre, 2 right; row 0 top, 1 middle, 2 bottom.
  const A alignments[] = {A::UpperLeft,  A::UpperCenter,  A::UpperRight,
                          A::MiddleLeft, A::MiddleCenter, A::MiddleRight,
                          A::LowerLeft,  A::LowerCenter,  A::LowerRight};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const int from = vertices();
    CanvasDrawer::drawText(*list, fonts, tl, br, "Mission 10", size, IM_COL32_WHITE, alignments[i],
                           nullptr, 0);
    const Box box = boxSince(from);
    ASSERT_FALSE(box.empty());
    const float cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    // The table is laid out row by row: i = 5 gives column 2 and row 1, which is MiddleRight.
    const int column = i % 3, row = i / 3;
    // The expected centre is worked out from the width actually drawn, so for the side columns
    // this really checks that the left or right edge of the text meets the rectangle's.
    const float wantX = column == 0   ? tl.x + (box.max.x - box.min.x) / 2
                        : column == 1 ? (tl.x + br.x) / 2
                                      : br.x - (box.max.x - box.min.x) / 2;
    EXPECT_NEAR(cx, wantX, 4) << "across";
    // Expects a line as tall as the font size: centres at 113, 200 and 287 for the three rows. The
    // ink of the letters need not sit in the middle of its line, hence the wide tolerance of 7.8
    // pixels.
    const float wantY = row == 0 ? tl.y + size / 2 : row == 1 ? (tl.y + br.y) / 2 : br.y - size / 2;
    EXPECT_NEAR(cy, wantY, size * 0.3f) << "down";
    EXPECT_GE(box.min.x, tl.x - 1);
    EXPECT_LE(box.max.x, br.x + 1);
  }
}

TEST_F(Labels, LongTextWrapsAtTheRectangleWidth) {
  const ImVec2 tl{0, 0}, br{160, 400};
  const float size = 20;
  // The second text has no spaces, so it can stay inside the width only by breaking between
  // characters.
  for (const char* text :
       {"Eliminate all enemies in the first mission", "在第一次任务中消灭所有敌人并拆除两枚炸弹"}) {
    SCOPED_TRACE(text);
    const int from = vertices();
    CanvasDrawer::drawText(*list, fonts, tl, br, text, size, IM_COL32_WHITE,
                           Text::Alignment::UpperLeft, nullptr, 0);
    const Box box = boxSince(from);
    EXPECT_LE(box.max.x, br.x + 1) << "no line runs past the right edge";
    // One line of ink stays well below 36 pixels at this size, while two lines reach it even
    // though the ink does not fill the full 40.
    EXPECT_GT(box.max.y - box.min.y, size * 1.8f) << "it takes more than one line";
  }
}

TEST_F(Labels, LinesBreakAtSpacesBetweenChineseCharactersAndInsideOverlongWords) {
  // The same font measures the widths below and is handed to breakLines, so limits and results
  // agree.
  ImFont& font = *fonts.pick(20);
  // Cuts the text at the byte offsets breakLines returns. Each call also checks that no line is
  // wider than asked, with a little room for rounding.
  auto linesOf = [&](const std::string& text, float width) {
    std::vector<std::string> out;
    for (const TextLine& l : breakLines(font, 20, text, width)) {
      out.push_back(text.substr(l.begin, l.end - l.begin));
      EXPECT_LE(l.width, width + 0.01f) << out.back();
    }
    return out;
  };
  // With one pixel to spare this width holds the first three words but not the fourth.
  const float word = font.CalcTextSizeA(20, FLT_MAX, 0, "Kill all the").x;
  EXPECT_EQ(linesOf("Kill all the guards", word + 1),
            (std::vector<std::string>{"Kill all the", "guards"}));
  // The three extra spaces make the first three words too wide for the same limit, so the break
  // moves forward to before "the". The double space inside the first line is kept.
  const std::vector<std::string> spaced = linesOf("Kill  all   the guards", word + 1);
  ASSERT_GE(spaced.size(), 2u);
  EXPECT_EQ(spaced[0], "Kill  all") << "the spaces at a break belong to no line";
  EXPECT_EQ(spaced[1].front(), 't');
  EXPECT_EQ(linesOf("one\ntwo", 1000), (std::vector<std::string>{"one", "two"}));
  // Empty text still gives one line, an empty one.
  EXPECT_EQ(linesOf("", 100), (std::vector<std::string>{""}));
  // Room for two characters, so six of them must make three lines.
  const float twoChinese = font.CalcTextSizeA(20, FLT_MAX, 0, "消灭").x;
  EXPECT_EQ(linesOf("消灭所有敌人", twoChinese + 1),
            (std::vector<std::string>{"消灭", "所有", "敌人"}));
  const std::vector<std::string> split = linesOf("Supercalifragilistic", word);
  EXPECT_GE(split.size(), 2u) << "a word wider than the line is broken";
  // Putting the pieces together again shows that breaking a word neither loses a letter nor adds a
  // hyphen.
  std::string joined;
  for (const std::string& s : split) {
    joined += s;
  }
  EXPECT_EQ(joined, "Supercalifragilistic");
}

/// Canvases from scene data, drawn at a window size.
class CanvasScene : public DrawListFixture {
 protected:
  // The interface module has to be installed before anything is drawn, because drawAt fetches
  // UiService from the engine.
  CanvasScene() { installUi(engine, PlatformOptions{}); }
  bool load(const std::string& json) { return engine.scenes().loadSceneText("test", json); }
  // The UiService gets the size in layout units, not pixels, and must have it before the canvases
  // are drawn: 1600 x 960 pixels at HUD scale 1 is 800 x 480 units. The scale is kept in the
  // member so that a test can turn units into pixels afterwards. Nothing is cleared, so a second
  // call draws after the first.
  void drawAt(Vec2 pixels, float hud = 1, PointerLooks looks = {}) {
    scale = InterfaceScale(pixels, hud);
    engine.service<UiService>()->setScreenSize(scale.layoutSize());
    CanvasDrawer drawer(fonts, nullptr);
    drawer.draw(engine, *list, scale, looks);
  }
  /// Distinct vertex colours in the order they were first drawn.
  std::vector<ImU32> coloursInOrder(int from = 0) const {
    std::vector<ImU32> out;
    for (int i = from; i < list->VtxBuffer.Size; ++i) {
      const ImU32 c = list->VtxBuffer[i].col;
      // Only neighbours are compared, so a colour that returns after another is listed again: red,
      // red, blue, red gives red, blue, red.
      if (out.empty() || out.back() != c) {
        out.push_back(c);
      }
    }
    return out;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 1}};
  InterfaceScale scale;
};

TEST_F(CanvasScene, CanvasesDrawBySortingOrderChildrenOverParents) {
  ASSERT_TRUE(load(R"({"name": "t", "objects": [
    {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
      {"name": "Red", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}]},
      {"name": "Nested", "components": [{"type": "Canvas", "fields": {"sortingOrder": -1}}], "children": [
        {"name": "Grey", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas"}], "children": [
      {"name": "Blue", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}],
       "children": [{"name": "Green", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 1, 0, 1]}}]},
      {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 0, 1, 1]}}]}]}
  ]})"));
  // Hidden is an inactive object, while Off stays active and has just its picture switched off;
  // the two ways of not being drawn are both covered.
  engine.find("/Bottom/Off")->component<Image>()->setEnabled(false);
  drawAt({1280, 720});
  // The grey of 0.5 is 127.5 out of 255 and rounds up to 128.
  const std::vector<ImU32> expected = {IM_COL32(128, 128, 128, 255), IM_COL32(0, 0, 255, 255),
                                       IM_COL32(0, 255, 0, 255), IM_COL32(255, 0, 0, 255)};
  EXPECT_EQ(coloursInOrder(), expected)
      << "the nested canvas by its own order first, then the bottom canvas, the top last; "
         "inactive objects and switched-off pictures not at all";
}

// The clock of a head-up display, top centre, at several window shapes and HUD scales.
TEST_F(CanvasScene, ALabelIsDrawnInsideItsRectangleAtAnyWindowSize) {
  ASSERT_TRUE(load(R"({"name": "t", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Clock", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -8], "sizeDelta": [120, 40]}},
        {"type": "Text", "fields": {"text": "12:34", "fontSize": 26, "alignment": 4, "color": [0.1, 0.1, 0.1, 1]}}]}]}
  ]})"));
  struct Case {
    Vec2 pixels;
    float hud;
  };
  const Case cases[] = {{{800, 480}, 1},
                        {{1280, 720}, 1},
                        {{1920, 1080}, 1.5f},
                        {{720, 1280}, 1},
                        {{1280, 720}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y << " hud " << c.hud);
    const int from = vertices();
    drawAt(c.pixels, c.hud);
    const Box box = boxSince(from);
    ASSERT_FALSE(box.empty());
    // The clock's rectangle hangs 8 units below the top edge and is 40 high, so it ends at 48. At
    // 1280 x 720 a unit is about 1.55 pixels, which puts it between about 12 and 74 pixels.
    const float unit = scale.pixelsPerUnit();
    EXPECT_NEAR((box.min.x + box.max.x) / 2, c.pixels.x / 2, 3) << "centred across the window";
    EXPECT_GE(box.min.y, 8 * unit - 1) << "below the top edge's margin";
    EXPECT_LE(box.max.y, 48 * unit + 1) << "inside the rectangle";
    // The ink of digits is shorter than the font size, so anything from 0.45 to 1.05 of the size
    // passes.
    EXPECT_NEAR(box.max.y - box.min.y, 26 * unit * 0.75f, 26 * unit * 0.3f)
        << "as tall as its size";
  }
}

TEST_F(CanvasScene, WidgetsLookHoveredPressedAndDisabled) {
  ASSERT_TRUE(load(R"({"name": "t", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 1]}},
        {"type": "Button"}]}]}]})"));
  const Selectable* play = engine.find("/Canvas/Play")->component<Button>();
  // Reads the first vertex added by the draw. The scene has a single picture and no label, so that
  // vertex carries the picture's tint.
  auto colourWith = [&](PointerLooks looks) {
    const int from = vertices();
    drawAt({800, 480}, 1, looks);
    return ImGui::ColorConvertU32ToFloat4(list->VtxBuffer[from].col);
  };
  const ImVec4 normal = colourWith({});
  const ImVec4 hovered = colourWith({play, nullptr});
  // The widget is both hovered and pressed here, so the pressed look has to win over the lighter
  // hovered one.
  const ImVec4 pressed = colourWith({play, play});
  EXPECT_NEAR(normal.x, 0.5f, 0.01f);
  EXPECT_GT(hovered.x, normal.x) << "lighter under the pointer";
  EXPECT_LT(pressed.x, normal.x) << "darker while held";
  engine.find("/Canvas/Play")->component<Button>()->setInteractable(false);
  // The pointer is still over the widget, which shows that a disabled one does not light up.
  const ImVec4 disabled = colourWith({play, nullptr});
  EXPECT_LT(disabled.x, normal.x);
  EXPECT_LT(disabled.w, 1) << "faded when it cannot be used";
}

// Two buttons on an 800 x 480 window (one pixel per unit): Play in the middle with its label,
// Quit at the bottom left.
TEST_F(CanvasScene, TheFocusedWidgetIsRingedOverItsLabelInADarkAndALightLine) {
  ASSERT_TRUE(load(R"({"name": "t", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
        {"type": "Image", "fields": {"color": [0.3, 0.3, 0.3, 1]}}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
         {"type": "Text", "fields": {"text": "Play", "fontSize": 20, "alignment": 4, "color": [1, 1, 1, 1]}}]}]},
      {"name": "Quit", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
          "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 40]}},
        {"type": "Image", "fields": {"color": [0.3, 0.3, 0.3, 1]}}, {"type": "Button"}]}]}]})"));
  const Selectable* play = engine.find("/Canvas/Play")->component<Button>();
  const Selectable* quit = engine.find("/Canvas/Quit")->component<Button>();
  // Weighs the channels by how bright they look to the eye, then multiplies by alpha, so a faint
  // colour counts as dark whatever its hue.
  auto lightness = [](ImU32 c) {
    const ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
    return (0.2126f * v.x + 0.7152f * v.y + 0.0722f * v.z) * v.w;
  };
  // Both boxes start out empty and both indices at -1, so a ring that was never drawn can be told
  // from one at the corner of the window.
  struct Ring {
    Box light, dark;
    int lastLight = -1, lastLabel = -1;  // vertex indices
  };
  // The boxes round the very light and very dark vertices drawn, which the grey pictures,
  // the white label and its faint shadow are not.
  auto drawWith = [&](const Selectable* focused) {
    const int from = vertices();
    PointerLooks looks;
    looks.focused = focused;
    drawAt({800, 480}, 1, looks);
    Ring r;
    for (int i = from; i < list->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list->VtxBuffer[i];
      const ImVec4 f = ImGui::ColorConvertU32ToFloat4(v.col);
      // The alpha test keeps out the label's faint shadow, whose low alpha alone would make it
      // dark. The pictures' grey has a lightness of 0.3 and falls between the two limits.
      const bool dark = lightness(v.col) < 0.1f && f.w > 0.8f;
      const bool light = lightness(v.col) > 0.6f && f.z < 0.5f;  // not the white label
      if (dark || light) {
        Box& box = dark ? r.dark : r.light;
        box.min = ImVec2{std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
        box.max = ImVec2{std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
      }
      if (light) {
        r.lastLight = i;
      }
      // Pure white marks the label's vertices. Vertices are added in drawing order, so a higher
      // index was drawn later.
      if (v.col == IM_COL32_WHITE) {
        r.lastLabel = i;
      }
    }
    return r;
  };
  // Also proves the sorting above: with no focus, none of the pictures, label or shadow may be
  // mistaken for part of a ring.
  const Ring none = drawWith(nullptr);
  EXPECT_TRUE(none.light.empty() && none.dark.empty()) << "no ring without a focus";

  struct Case {
    const Selectable* widget;
    ImVec2 min, max;  // its rectangle in pixels, y down
  };
  // Play is 200 x 60 around the window's centre at (400, 240). Quit is 100 x 40 in the bottom left
  // corner, so with y down it runs from 440 to 480.
  const Case cases[] = {{play, {300, 210}, {500, 270}}, {quit, {0, 440}, {100, 480}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget->object().name());
    const Ring r = drawWith(c.widget);
    ASSERT_FALSE(r.light.empty());
    ASSERT_FALSE(r.dark.empty());
    // The light line must lie outside the widget on all four sides. For Quit that means beyond the
    // window's left and bottom edges, which works because the vertices are read before any
    // clipping.
    EXPECT_LT(r.light.min.x, c.min.x);
    EXPECT_LT(r.light.min.y, c.min.y);
    EXPECT_GT(r.light.max.x, c.max.x);
    EXPECT_GT(r.light.max.y, c.max.y);
    // Allows 30 pixels for both sides together, so the line round Play has to be narrower than
    // 230.
    EXPECT_LT(r.light.max.x - r.light.min.x, c.max.x - c.min.x + 30) << "close round it";
    EXPECT_LT(r.dark.min.x, r.light.min.x) << "a dark rim outside the light line";
    EXPECT_GT(r.dark.max.y, r.light.max.y);
    EXPECT_GT(r.lastLight, r.lastLabel) << "the ring is drawn over the label";
  }
}

TEST(InterfaceScaleTest, LayoutsKeepTheReferenceAreaAndFlipToPixels) {
  struct Case {
    Vec2 pixels;
    float hud;
    float unit;
  };
  // At HUD scale 1 the unit is the square root of (width / 800) x (height / 480), which keeps the
  // layout's area at 800 x 480 units in any window shape. The HUD scale then multiplies it, but
  // counts as 2 at most: 1600 x 960 gives 4 units for both 2 and 7.
  const Case cases[] = {
      {{800, 480}, 1, 1},  {{1600, 960}, 1, 2}, {{1280, 720}, 1, std::sqrt(1.6f * 1.5f)},
      {{1600, 960}, 2, 4}, {{1600, 960}, 7, 4},  // at most twice
  };
  for (const Case& c : cases) {
    const InterfaceScale s(c.pixels, c.hud);
    EXPECT_NEAR(s.pixelsPerUnit(), c.unit, 1e-4f);
    EXPECT_NEAR(s.layoutSize().x, c.pixels.x / c.unit, 1e-2f);
    EXPECT_NEAR(s.layoutSize().x / s.layoutSize().y, c.pixels.x / c.pixels.y, 1e-4f)
        << "the window's shape";
  }
  // A unit is exactly 2 pixels here, so the round trip loses nothing and can be compared for
  // equality. Layout y grows upwards: (123, 45) becomes (246, 870) in pixels and comes back the
  // same.
  const InterfaceScale s({1600, 960}, 1);
  EXPECT_EQ(s.toPixels(Vec2{0, 0}), Vec2(0, 960)) << "layout's bottom-left is the window's";
  EXPECT_EQ(s.toLayout(Vec2{1600, 0}), Vec2(800, 480));
  EXPECT_EQ(s.toLayout(s.toPixels(Vec2{123, 45})), Vec2(123, 45));
}

}  // namespace
}  // namespace rl::test
