/*
 * Drives the UI focus with arrow moves, next and previous steps and submit, and compares the name
 * of the focused widget with the one expected. gridScene() writes a menu as scene text, with
 * button() supplying its buttons, and the Focus fixture loads it and runs one frame before a test
 * body starts. A test then places the focus with focusOn() or select(), changes the scene or sends
 * a key, and reads the result through focusedName() or the Receiver's calls. Where the focus
 * should come back by itself a frame has to run first; a move needs none.
 */
#include "platform/ui/UiFocus.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// Doubled braces are how fmt writes a literal brace. With anchors and pivot at zero, x and y place
// the button's bottom-left corner from that of its parent, so B12 at (500, 400) covers 500..600 by
// 400..450. The name is also the argument of Say, so a press shows up as "Say B12". A non-empty
// `extra` has to end with its own comma, because "onClick" follows it directly.
std::string button(const std::string& name, int x, int y, const std::string& extra = "") {
  return fmt::format(
      R"({{"name": "{0}", "components": [
        {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [{1}, {2}]}}}},
        {{"type": "Button", "fields": {{{3}"onClick": [{{"target": "/GP_Manager",
          "component": "Receiver", "method": "Say", "args": ["{0}"]}}]}}}}]}})",
      name, x, y, extra);
}

// On a 1280 x 720 screen: a grid of three rows of four buttons "B<row><column>", row 0 at
// the top, 200 apart across and 100 down; a window (inactive) that covers the screen with
// a picture and holds two buttons; a toggle and a slider (inactive) right of the grid; a panel that
// slides out to the left with a button; a second canvas over the first with a picture that covers
// nothing until moved.
std::string gridScene() {
  std::string grid;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      grid += button(fmt::format("B{}{}", row, column), 100 + 200 * column, 500 - 100 * row) + ",";
    }
  }
  // Order in the list matters: Window stands after the grid and Panel, so its picture lies over
  // both once it is active. Switch starts inactive because it sits at the same height as B03, and
  // a move to the right from there would find it.
  return fmt::format(R"({{"name": "Menu", "objects": [
  {{"name": "GP_Manager", "components": [{{"type": "Receiver"}}]}},
  {{"name": "Menu", "components": [{{"type": "Canvas"}}, {{"type": "RectTransform"}}], "children": [
    {0}
    {{"name": "Panel", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [300, 100], "anchoredPosition": [900, 100]}}}},
      {{"type": "PanelSlide", "fields": {{"side": "left", "duration": 0.5, "easing": "linear",
        "playOnEnable": false, "hideWhenOut": false}}}}],
     "children": [{1}]}},
    {{"name": "Window", "active": false, "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}}},
      {{"type": "Image"}}],
     "children": [{2}, {3}]}},
    {{"name": "Switch", "active": false, "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [1100, 500]}}}},
      {{"type": "Toggle"}}]}},
    {{"name": "Volume", "active": false, "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [1100, 400]}}}},
      {{"type": "Slider"}}]}}
  ]}},
  {{"name": "Over", "components": [{{"type": "Canvas", "fields": {{"sortingOrder": 5}}}}], "children": [
    {{"name": "Cover", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [120, 70], "anchoredPosition": [-500, -500]}}}},
      {{"type": "Image"}}]}}
  ]}}
]}})",
                     grid, button("InPanel", 10, 10), button("Yes", 400, 300),
                     button("No", 700, 300));
}

class Focus : public UiFixture {
 public:
  void SetUp() override {
    ui().setPanelAutoPlay(false);
    ASSERT_TRUE(load(gridScene()));
    engine.frame();
  }
  UiFocus& focus() { return *engine.service<UiFocus>(); }
  std::string focusedName() {
    const Selectable* f = focus().focused();
    return f == nullptr ? std::string("nothing") : f->object().name();
  }
  void focusOn(std::string_view path) { focus().select(&at<Button>(path)); }
  std::vector<std::string>& calls() { return at<Receiver>("/GP_Manager").calls; }
};

TEST_F(Focus, NothingIsFocusedUntilTheFirstKeyWhichFocusesTheTopLeftWidget) {
  engine.frame();
  EXPECT_EQ(focusedName(), "nothing");
  focus().move(NavDirection::Down);
  EXPECT_EQ(focusedName(), "B00");
  focus().clear();
  engine.frame();
  EXPECT_EQ(focusedName(), "nothing");
  focus().submit();  // the first key only shows where the focus is
  EXPECT_EQ(focusedName(), "B00");
  EXPECT_TRUE(calls().empty());
}

TEST_F(Focus, ArrowsMoveToTheNearestWidgetThatWayAndStopAtTheEdge) {
  struct Case {
    const char* from;
    NavDirection way;
    const char* to;
  };
  // B11 has a neighbour on each of its four sides. The edge cases do not wrap, and B03 to the
  // right stays put although InPanel starts further right at x 910: it lies at y 110, far below
  // B03's 500, so being further right is not enough.
  const Case cases[] = {
      {"B11", NavDirection::Up, "B01"},    {"B11", NavDirection::Down, "B21"},
      {"B11", NavDirection::Left, "B10"},  {"B11", NavDirection::Right, "B12"},
      {"B00", NavDirection::Up, "B00"},    {"B00", NavDirection::Left, "B00"},
      {"B03", NavDirection::Right, "B03"}, {"B03", NavDirection::Up, "B03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    focusOn(std::string("/Menu/") + c.from);
    focus().move(c.way);
    EXPECT_EQ(focusedName(), c.to);
  }
}

TEST_F(Focus, TheFocusPassesOverWidgetsAPlayerCannotReach) {
  struct Case {
    const char* why;
    std::function<void(Focus&)> hide;
  };
  const Case cases[] = {
      {"inactive", [](Focus& f) { f.engine.find("/Menu/B12")->setActive(false); }},
      {"not interactable", [](Focus& f) { f.at<Button>("/Menu/B12").setInteractable(false); }},
      {"switched off", [](Focus& f) { f.at<Button>("/Menu/B12").setEnabled(false); }},
      {"off the screen",
       [](Focus& f) {
         f.at<RectTransform>("/Menu/B12").anchoredPosition = {500, 900};
       }},
      {"under a higher canvas's picture",
       [](Focus& f) {
         // B12 covers 500..600 by 400..450. The 120 by 70 picture reaches from (490, 390) to (610,
         // 460), so it hides B12 with 10 to spare on each side and leaves B11 and B13 free.
         f.at<RectTransform>("/Over/Cover").anchoredPosition = {490, 390};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(load(gridScene()));
    engine.frame();
    // No frame runs between hiding B12 and the move, so the move has to judge what can be reached
    // from the scene as it stands at that moment.
    c.hide(*this);
    focusOn("/Menu/B11");
    focus().move(NavDirection::Right);
    EXPECT_EQ(focusedName(), "B13");
    focus().next();
    EXPECT_EQ(focusedName(), "B20");  // reading order skips it too
  }
}

TEST_F(Focus, AWidgetsOwnNeighbourWinsWhileItCanBeReached) {
  Button& top = at<Button>("/Menu/B00");
  // B23 lies two rows down and three columns across, so position alone would not choose it.
  // Straight down from B00 is B10, which the second half falls back to once B23 is inactive.
  top.selectOnDown = &at<Button>("/Menu/B23");
  focusOn("/Menu/B00");
  focus().move(NavDirection::Down);
  EXPECT_EQ(focusedName(), "B23");

  engine.find("/Menu/B23")->setActive(false);
  focusOn("/Menu/B00");
  focus().move(NavDirection::Down);
  EXPECT_EQ(focusedName(), "B10");
}

TEST_F(Focus, NextAndPreviousGoRoundInReadingOrder) {
  focusOn("/Menu/B03");
  focus().next();
  EXPECT_EQ(focusedName(), "B10");
  focusOn("/Menu/Panel/InPanel");  // below the grid on the right: read last
  focus().next();
  EXPECT_EQ(focusedName(), "B00");
  focus().previous();
  EXPECT_EQ(focusedName(), "InPanel");
}

TEST_F(Focus, AWindowOverThePanelKeepsTheFocusInsideIt) {
  focusOn("/Menu/B11");
  engine.find("/Menu/Window")->setActive(true);
  // In this frame the focus has to notice that the window's picture now covers B11, and go to Yes,
  // the left one of two buttons at the same height.
  engine.frame();
  EXPECT_EQ(focusedName(), "Yes");
  const NavDirection ways[] = {NavDirection::Up, NavDirection::Down, NavDirection::Left};
  for (NavDirection way : ways) {
    focus().move(way);
    EXPECT_EQ(focusedName(), "Yes");
  }
  focus().move(NavDirection::Right);
  EXPECT_EQ(focusedName(), "No");
  focus().next();
  EXPECT_EQ(focusedName(), "Yes");
}

TEST_F(Focus, SubmitPressesAButtonAndFlipsAToggle) {
  focusOn("/Menu/B21");
  EXPECT_TRUE(focus().submit());
  EXPECT_EQ(calls(), (std::vector<std::string>{"Say B21"}));

  engine.find("/Menu/Switch")->setActive(true);
  auto& toggle = at<Toggle>("/Menu/Switch");
  toggle.onValueChanged.addListener([this](bool on) { calls().push_back(fmt::format("{}", on)); });
  focus().select(&toggle);
  EXPECT_TRUE(focus().submit());
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(calls().back(), "true");
}

TEST_F(Focus, LeftAndRightStepAFocusedSliderInsideItsRange) {
  struct Case {
    float min, max;
    bool whole;
    float start;
    NavDirection way;
    float expected;
  };
  // A step on 0..10 is 1, so 9.5 to the right would reach 10.5 and is held at 10. With whole
  // numbers on 0..3, 1 goes to 2. At the upper limit 6 the key changes nothing, yet the focus does
  // not move on to another widget.
  const Case cases[] = {
      {0, 10, false, 5, NavDirection::Right, 6},     {0, 10, false, 5, NavDirection::Left, 4},
      {0, 10, false, 9.5f, NavDirection::Right, 10}, {0, 1, false, 0.05f, NavDirection::Left, 0},
      {0, 3, true, 1, NavDirection::Right, 2},       {2, 6, true, 6, NavDirection::Right, 6},
  };
  engine.find("/Menu/Volume")->setActive(true);
  auto& slider = at<Slider>("/Menu/Volume");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " from " << c.start);
    slider.setRange(c.min, c.max);
    slider.setWholeNumbers(c.whole);
    slider.setValueWithoutNotify(c.start);
    focus().select(&slider);
    focus().move(c.way);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
    EXPECT_EQ(focus().focused(), &slider);  // the focus stays on it
  }
  engine.find("/Menu/Switch")->setActive(true);
  focus().move(NavDirection::Up);
  EXPECT_EQ(focusedName(), "Switch") << "up and down leave the slider";
}

TEST_F(Focus, AFocusWhosePanelSlidesOutComesBackToTheFirstWidgetOnTheScreen) {
  focusOn("/Menu/Panel/InPanel");
  at<PanelSlide>("/Menu/Panel").MoveOut();
  // Sixty frames of 1/60 s make one second, twice the slide's 0.5. The panel has hideWhenOut off,
  // so it is not hidden at the end: the focus leaves InPanel for being off the screen.
  engine.runFrames(60, 1.0f / 60);
  ASSERT_EQ(at<PanelSlide>("/Menu/Panel").state(), PanelSlide::State::Out);
  EXPECT_EQ(focusedName(), "B00");
}

TEST_F(Focus, WhileTheGameHasTheKeysTheFocusIsNeitherShownNorBroughtBack) {
  focusOn("/Menu/Panel/InPanel");
  // Suspending hides the focus but keeps it: shown() turns null while focused() still returns
  // InPanel, even after its panel is inactive and a frame has run. The frame after resuming brings
  // it back to B00.
  focus().setSuspended(true);
  EXPECT_EQ(focus().shown(), nullptr);
  engine.find("/Menu/Panel")->setActive(false);
  engine.frame();
  EXPECT_EQ(focusedName(), "InPanel");
  focus().setSuspended(false);
  engine.frame();
  EXPECT_EQ(focusedName(), "B00");
  EXPECT_EQ(focus().shown(), focus().focused());
}

}  // namespace
}  // namespace rl::test
