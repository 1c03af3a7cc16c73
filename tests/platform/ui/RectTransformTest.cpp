/*
 * Checks how a widget's rectangle follows from its anchors, pivot, size delta and offset, first as
 * plain arithmetic and then through a loaded scene. The parameterised cases call the static layout
 * function with an explicit parent rectangle, so they need no engine. The scene test then checks
 * which parent is used: the nearest rect above, the whole screen for a canvas, or the screen when
 * there is nothing above. Coordinates start at the bottom left and y grows upwards.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// One row of layout input with the rectangle it must give. The members are filled by position in
// the table below, so their order matters.
struct LayoutCase {
  const char* what;
  ScreenRect parent;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  ScreenRect expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.what;
}

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheWidgetInsideItsParent) {
  const LayoutCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // The size is the anchor span times the parent's size, plus sizeDelta. The pivot point of that
  // rectangle is then put at the anchor plus anchoredPosition. For the top-right case: 1280 - 10 -
  // 200 = 1070 and 720 - 10 - 100 = 610.
  const ScreenRect r = RectTransform::layout(c.parent, c.anchorMin, c.anchorMax, c.pivot,
                                             c.sizeDelta, c.anchoredPosition);
  // Each number is compared with a few units of float rounding allowed, and a failure names the
  // coordinate that is off.
  EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x);
  EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y);
  EXPECT_FLOAT_EQ(r.size.x, c.expected.size.x);
  EXPECT_FLOAT_EQ(r.size.y, c.expected.size.y);
}

const ScreenRect kScreen{{0, 0}, {1280, 720}};

// With equal anchors the span is zero and sizeDelta is the size itself; with stretched anchors it
// is added to the parent's size, so negative values make a margin: 1280 - 20 = 1260 wide, starting
// at 10. The last case shows that the parent's origin is added: 100 + 200 - 50 = 250. Tests are
// named by index because the descriptions contain spaces and commas, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, RectLayout,
    ::testing::Values(LayoutCase{"centred fixed size",
                                 kScreen,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {100, 50},
                                 {0, 0},
                                 {{590, 335}, {100, 50}}},
                      LayoutCase{"bottom-left corner with offset",
                                 kScreen,
                                 {0, 0},
                                 {0, 0},
                                 {0, 0},
                                 {100, 50},
                                 {10, 20},
                                 {{10, 20}, {100, 50}}},
                      LayoutCase{"top-right corner, pivot at its own top-right",
                                 kScreen,
                                 {1, 1},
                                 {1, 1},
                                 {1, 1},
                                 {200, 100},
                                 {-10, -10},
                                 {{1070, 610}, {200, 100}}},
                      LayoutCase{"centre anchor, pivot at the left edge",
                                 kScreen,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0.5f},
                                 {100, 50},
                                 {0, 0},
                                 {{640, 335}, {100, 50}}},
                      LayoutCase{"stretched over the parent",
                                 kScreen,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {0, 0},
                                 kScreen},
                      LayoutCase{"stretched with a margin",
                                 kScreen,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {-20, -40},
                                 {0, 0},
                                 {{10, 20}, {1260, 680}}},
                      LayoutCase{"bar along the top edge",
                                 kScreen,
                                 {0, 1},
                                 {1, 1},
                                 {0.5f, 1},
                                 {0, 80},
                                 {0, 0},
                                 {{0, 640}, {1280, 80}}},
                      LayoutCase{"inside a parent that does not start at the origin",
                                 {{100, 50}, {400, 300}},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {100, 100},
                                 {0, 0},
                                 {{250, 150}, {100, 100}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::to_string(info.index); });

class RectTransformScene : public UiFixture {};

TEST_F(RectTransformScene, NestedWidgetsFollowTheirParentsAndTheScreenSize) {
  ASSERT_TRUE(load(R"({"name": "Layout", "objects": [
    {"name": "Canvas", "components": [
      {"type": "Canvas"},
      {"type": "RectTransform", "fields": {"sizeDelta": [10, 10], "anchoredPosition": [300, 300]}}],
     "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "fields":
         {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]}}],
       "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "fields":
           {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "sizeDelta": [50, 20], "anchoredPosition": [10, 10]}}]}]}]},
    {"name": "Loose", "components": [{"type": "RectTransform", "fields":
       {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [40, 40]}}]}
  ]})"));

  // The same loaded scene is measured at two screen sizes, so nothing about the first size may
  // stick to the widgets.
  struct Expect {
    const char* path;
    ScreenRect at1280;
    ScreenRect at640;
  };
  const Expect table[] = {
      // The canvas covers the screen whatever its own rect transform says.
      {"/Canvas", {{0, 0}, {1280, 720}}, {{0, 0}, {640, 360}}},
      {"/Canvas/Panel", {{50, 50}, {1180, 620}}, {{50, 50}, {540, 260}}},
      {"/Canvas/Panel/Button", {{60, 60}, {50, 20}}, {{60, 60}, {50, 20}}},
      // No rect transform above: laid out in the screen.
      {"/Loose", {{1240, 0}, {40, 40}}, {{600, 0}, {40, 40}}},
  };
  // No frame has run: screenRect works the rectangle out from the parents and the given size.
  // Panel is 1280 - 100 = 1180 wide and starts at 50; Button adds its offset of 10 to that and
  // stays at 60 at both sizes, since it is anchored to Panel's bottom-left corner. Loose keeps to
  // the right edge: 1280 - 40 = 1240, then 640 - 40 = 600.
  for (const Expect& e : table) {
    const RectTransform& rect = at<RectTransform>(e.path);
    EXPECT_EQ(rect.screenRect({1280, 720}), e.at1280) << e.path;
    EXPECT_EQ(rect.screenRect({640, 360}), e.at640) << e.path;
  }
}

}  // namespace
}  // namespace rl::test
