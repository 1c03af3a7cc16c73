#include "platform/ui/UiService.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// On a 1280 x 720 screen: a full-screen background, a Play button (label inside) at the
// bottom-left, an Exit button on the right half under a modal window picture, a volume
// slider along the top, and a second canvas drawn over the first with a Close button.
constexpr const char* kScreens = R"({"name": "Menu", "objects": [
  {"name": "GP_Manager", "components": [{"type": "Receiver"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Background", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 100]}},
      {"type": "Button", "fields": {"onClick": [{"target": "/GP_Manager", "component": "Receiver",
        "method": "Say", "args": ["play"]}]}}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Exit", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [400, 0]}},
      {"type": "Button", "fields": {"onClick": [{"target": "/GP_Manager", "component": "Receiver",
        "method": "Say", "args": ["exit"]}]}}]},
    {"name": "Window", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "sizeDelta": [400, 40]}},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "onValueChanged": [
        {"target": "/GP_Manager", "component": "Receiver", "method": "Volume"}]}}]}
  ]},
  {"name": "Popup", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
    {"name": "Close", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [150, 50]}},
      {"type": "Button", "fields": {"onClick": [{"target": "/GP_Manager", "component": "Receiver",
        "method": "Say", "args": ["close"]}]}}]}
  ]}
]})";

class Taps : public UiFixture {
 public:
  void SetUp() override { ASSERT_TRUE(load(kScreens)); }
  std::vector<std::string>& calls() { return at<Receiver>("/GP_Manager").calls; }
};

TEST_F(Taps, ATapReachesTheTopmostWidgetUnderIt) {
  struct Case {
    Vec2 point;
    bool taken;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {{20, 20}, true, {"Say play"}},      // Play's corner
      {{100, 50}, true, {"Say play"}},     // Play's label picture belongs to Play
      {{170, 70}, true, {"Say close"}},    // the pop-up canvas is drawn over the menu
      {{1040, 360}, false, {}},            // Exit lies under the window picture
      {{600, 600}, false, {}},             // only the background
      {{100, 700}, true, {"Volume 2.5"}},  // a quarter along the slider
      {{-5, -5}, false, {}},               // off the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    calls().clear();
    EXPECT_EQ(ui().tapAt(c.point), c.taken);
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(Taps, ACanvasThatTakesNoInputLetsTapsThroughToTheOneBelow) {
  at<Canvas>("/Popup").raycasterEnabled = false;
  EXPECT_TRUE(ui().tapAt({170, 70}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Say play"}));
}

TEST_F(Taps, HiddenWidgetsAndPicturesThatIgnoreTapsAreNotHit) {
  engine.find("/Menu/Window")->setActive(false);
  EXPECT_EQ(ui().objectAt({1040, 360}), engine.find("/Menu/Exit"));
  at<Image>("/Menu/Background").raycastTarget = false;
  EXPECT_EQ(ui().objectAt({600, 600}), nullptr);
}

TEST_F(Taps, LayoutFollowsTheScreenSize) {
  ui().setScreenSize({640, 360});
  // The slider is pinned to the top-left corner, which has moved down.
  EXPECT_TRUE(ui().tapAt({400, 340}));
  EXPECT_FLOAT_EQ(at<Slider>("/Menu/Volume").value(), 10);
}

}  // namespace
}  // namespace rl::test
