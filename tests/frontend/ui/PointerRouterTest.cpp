/*
 * Sends pointer presses, moves, releases, hovers and wheel turns to a PointerRouter and checks
 * which widget reacts and whether the router keeps the pointer for the interface. Positions are in
 * layout units with y growing upwards, matching the rectangles in the scene. What a widget did is
 * read from the calls a Receiver recorded, from the widget's own value or from the Input service.
 * The router remembers what a pointer went down on until it comes up or is cancelled, so steps
 * within a test build on each other. A second fixture does the same for a scrolling list.
 */
#include "frontend/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollListFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// On the 1280 × 720 layout: a Fire button (a picture with a label) bottom-left, a sound
// toggle, a tall zoom slider, a move stick and a touch fire button, and a plain backdrop
// that catches taps without doing anything.
constexpr const char* kScreen = R"({"name": "Hud", "objects": [
  {"name": "GP_Manager", "components": [{"type": "Receiver"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "/GP_Manager", "component": "Receiver",
        "method": "Say", "args": ["play"]}]}}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [300, 0], "sizeDelta": [100, 100]}},
      {"type": "Toggle", "fields": {"onValueChanged": [{"target": "/GP_Manager", "component": "Receiver",
        "method": "Sound"}]}}]},
    {"name": "Zoom", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
        "sizeDelta": [40, 200]}},
      {"type": "Slider", "fields": {"minValue": 15, "maxValue": 55}}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "anchoredPosition": [600, 100], "sizeDelta": [160, 160]}},
      {"type": "Image"},
      {"type": "TouchJoystick", "fields": {"axisX": "Joystick Move X", "axisY": "Joystick Move Y", "radius": 80}}]},
    {"name": "FireButton", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "anchoredPosition": [900, 100], "sizeDelta": [100, 100]}},
      {"type": "Image"},
      {"type": "TouchButton", "fields": {"buttonName": "Fire"}}]}
  ]}
]})";

class PointerRouterTest : public UiFixture {
 protected:
  // A failed load here stops the test before its body runs, which a check in the constructor could
  // not do.
  void SetUp() override {
    installInput(engine, PlatformOptions{});
    ASSERT_TRUE(load(kScreen));
  }
  // The Receiver's own record, written as the method's name and then its argument, as in "Say
  // play". It grows through the test.
  std::vector<std::string>& calls() { return at<Receiver>("/GP_Manager").calls; }
  Input& input() { return *engine.service<Input>(); }

  PointerRouter router;
};

TEST_F(PointerRouterTest, AButtonIsUsedWhenThePointerComesUpOverIt) {
  // The label's picture lies on top here, yet it is the Button on its parent that ends up pressed.
  EXPECT_TRUE(router.down(engine, PointerRouter::kMouse, {100, 50}));  // on the label
  EXPECT_EQ(router.pressed(), &at<Button>("/Hud/Play")) << "held down, it looks pressed";
  EXPECT_TRUE(calls().empty()) << "nothing happens until the pointer comes up";
  EXPECT_TRUE(router.up(engine, PointerRouter::kMouse, {150, 60}));
  EXPECT_EQ(calls(), std::vector<std::string>{"Say play"});

  // Sliding off before letting go cancels the press.
  router.down(engine, PointerRouter::kMouse, {100, 50});
  // Play ends at x = 200 and the toggle starts at 300, so this point is over neither.
  router.move(engine, PointerRouter::kMouse, {250, 50});
  EXPECT_EQ(router.pressed(), nullptr) << "off the button it no longer looks pressed";
  router.up(engine, PointerRouter::kMouse, {250, 50});
  EXPECT_EQ(calls().size(), 1u);

  // The middle of the sound toggle, which spans 300 to 400. It starts off, so its first flip
  // reports true.
  router.down(engine, PointerRouter::kMouse, {350, 50});
  router.up(engine, PointerRouter::kMouse, {350, 50});
  EXPECT_EQ(calls().back(), "Sound true") << "a toggle flips the same way";
}

TEST_F(PointerRouterTest, WhatCatchesNoTapLeavesThePointerToTheWorld) {
  // The backdrop fills the upper half, from y = 360, so this point lies below it and clear of the
  // controls at the bottom.
  EXPECT_FALSE(router.down(engine, PointerRouter::kMouse, {640, 300})) << "bare screen";
  EXPECT_FALSE(router.up(engine, PointerRouter::kMouse, {640, 300}));
  // Inside the backdrop, and with a pointer id other than the mouse's. The picture has nothing to
  // do on a tap, but the router still reports the pointer as kept.
  EXPECT_TRUE(router.down(engine, 7, {640, 600})) << "a picture that catches taps keeps it";
  EXPECT_TRUE(router.up(engine, 7, {640, 600}));
  EXPECT_TRUE(calls().empty());
}

TEST_F(PointerRouterTest, ATallSliderFollowsThePointerUpItsLength) {
  Slider& zoom = at<Slider>("/Hud/Zoom");
  // The slider is 200 high and stands on the bottom edge, so y = 50 is a quarter of its length and
  // gives 25 in its range of 15 to 55.
  router.down(engine, PointerRouter::kMouse, {1260, 50});
  EXPECT_NEAR(zoom.value(), 15 + 40 * 0.25f, 1e-3f) << "a quarter of the way up";
  router.move(engine, PointerRouter::kMouse, {900, 150});
  EXPECT_NEAR(zoom.value(), 15 + 40 * 0.75f, 1e-3f) << "followed even off its side";
  // Far above the slider's top at 200, so the value has to stop at the maximum.
  router.move(engine, PointerRouter::kMouse, {1260, 700});
  EXPECT_NEAR(zoom.value(), 55, 1e-3f) << "held at its end";
  router.up(engine, PointerRouter::kMouse, {1260, 700});
  // If the slider still followed, y = 10 would bring it down to 17.
  router.move(engine, PointerRouter::kMouse, {1260, 10});
  EXPECT_NEAR(zoom.value(), 55, 1e-3f) << "let go, it stays";
}

TEST_F(PointerRouterTest, FingersHoldTouchControlsAtOnce) {
  const Vec2 stickCentre{600, 100};
  // Half of the stick's radius of 80 to the right, so the axis should read 0.5.
  router.down(engine, 1, stickCentre + Vec2{40, 0});
  router.down(engine, 2, {900, 100});
  // The axis and the button are read after a frame has run, here and after each change below.
  engine.frame();
  EXPECT_NEAR(input().getAxis("Joystick Move X"), 0.5f, 1e-4f);
  EXPECT_TRUE(input().getButton("Fire"));

  // Two and a half radii straight up; the axis must stop at 1 instead of growing with the
  // distance.
  router.move(engine, 1, stickCentre + Vec2{0, 200});
  engine.frame();
  EXPECT_NEAR(input().getAxis("Joystick Move Y"), 1, 1e-4f) << "full deflection past the radius";
  EXPECT_TRUE(input().getButton("Fire")) << "the other finger still holds";

  router.up(engine, 2, {900, 100});
  engine.frame();
  EXPECT_FALSE(input().getButton("Fire"));
  // Finger 1 has not come up, so this call is what brings the stick back to its middle.
  router.cancelAll();  // the window lost focus
  engine.frame();
  EXPECT_EQ(input().getAxis("Joystick Move Y"), 0);
}

TEST_F(PointerRouterTest, HoverFindsTheWidgetUnderTheMouse) {
  router.hover(engine, {100, 50});
  EXPECT_EQ(router.hovered(), &at<Button>("/Hud/Play"));
  // Moving to bare screen must clear the widget found before, not leave it lit.
  router.hover(engine, {640, 300});
  EXPECT_EQ(router.hovered(), nullptr);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

class PointerScrollTest : public ScrollListFixture {
 protected:
  PointerRouter router;
};

TEST_F(PointerScrollTest, TheWheelAndADragScrollTheListUnderThePointer) {
  // The wheel: a notch towards the player moves a row down the list.
  EXPECT_TRUE(router.wheel(engine, {200, 300}, -1));
  EXPECT_EQ(list().firstRow, 1);
  // Three notches up from row 1 would end at row -2, so the list has to stop at 0. The router
  // still keeps the wheel.
  EXPECT_TRUE(router.wheel(engine, {200, 300}, 3));
  EXPECT_EQ(list().firstRow, 0) << "no further than the top";
  EXPECT_FALSE(router.wheel(engine, {720, 120}, -1)) << "not over the list";
  EXPECT_EQ(list().firstRow, 0);

  // A drag up by two rows' pitch brings two later rows on show; the row it began on is
  // not used.
  router.down(engine, PointerRouter::kMouse, {200, 300});
  // Five units from where it went down, which is too little to begin a drag.
  router.move(engine, PointerRouter::kMouse, {200, 305});
  EXPECT_EQ(list().firstRow, 0) << "a small wobble is still a tap";
  // Now 120 units from the start, and a row's pitch is 60, so the list moves on by two. The
  // distance counts from where the pointer went down, the small wobble included.
  router.move(engine, PointerRouter::kMouse, {200, 420});
  EXPECT_EQ(list().firstRow, 2);
  // Once the list is being dragged the press on the row is given up, which is why letting go below
  // calls nothing.
  EXPECT_EQ(router.pressed(), nullptr);
  router.up(engine, PointerRouter::kMouse, {200, 420});
  EXPECT_TRUE(calls().empty());

  // A tap that stays put uses the row.
  router.down(engine, PointerRouter::kMouse, {200, 300});
  // The pointer comes up 2 across and 3 up from where it went down, less than the wobble above, so
  // it is a tap. The list still stands where the drag left it, and that decides which row is hit.
  router.up(engine, PointerRouter::kMouse, {202, 303});
  EXPECT_EQ(calls(), std::vector<std::string>{"Say Row2"});
}

}  // namespace
}  // namespace rl::test
