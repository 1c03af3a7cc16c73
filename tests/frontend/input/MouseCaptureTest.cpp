/*
 * Steps a MouseCapture through situations and checks when the game has the mouse. update follows
 * the situation, backPressed frees the mouse at once and clickOnWorld can take it back; the object
 * remembers between calls that it was freed, so the order of the calls matters.
 */
#include "frontend/input/MouseCapture.h"

#include <gtest/gtest.h>

namespace rl {
namespace {

using Situation = MouseCapture::Situation;

// The flags go by position: in a mission, not paused, a host dialog open, the window in front.
Situation mission() {
  return {true, true, false, true};
}

TEST(MouseCaptureTest, CapturedOnlyWhileAMissionRuns) {
  struct Case {
    const char* what;
    Situation now;
    bool captured;
  };
  const Case cases[] = {
      {"a running mission", mission(), true},
      {"the menu", {false, true, false, true}, false},
      {"a paused mission", {true, false, false, true}, false},
      {"a host dialog", {true, true, true, true}, false},
      {"the window in the background", {true, true, false, false}, false},
  };
  for (const Case& c : cases) {
    // A new object for each case, so nothing is carried over from the one before.
    MouseCapture capture;
    EXPECT_EQ(capture.update(c.now), c.captured) << c.what;
  }
}

TEST(MouseCaptureTest, TheBackKeyFreesItUntilAClickOrTheEndOfAPause) {
  MouseCapture capture;
  ASSERT_TRUE(capture.update(mission()));
  capture.backPressed();
  EXPECT_FALSE(capture.captured());
  EXPECT_FALSE(capture.update(mission())) << "stays free for the pause button";
  EXPECT_TRUE(capture.clickOnWorld(mission())) << "a click on the world takes it back";
  EXPECT_TRUE(capture.update(mission()));
  EXPECT_FALSE(capture.clickOnWorld(mission())) << "a captured click is a shot";

  capture.backPressed();
  // The pause clears the release made by the back key, so the resumed mission captures without a
  // click, unlike the plain update after the first back press.
  EXPECT_FALSE(capture.update({true, false, false, true}));  // the pause panel
  EXPECT_FALSE(capture.clickOnWorld({true, false, false, true})) << "paused: clicks are the menu's";
  EXPECT_TRUE(capture.update(mission())) << "resuming takes the mouse again";

  MouseCapture menu;
  menu.update({false, true, false, true});
  // A back press in the menu must not keep the next mission from taking the mouse.
  menu.backPressed();
  EXPECT_FALSE(menu.clickOnWorld({false, true, false, true}));
  EXPECT_TRUE(menu.update(mission())) << "a mission that starts takes the mouse";
}

}  // namespace
}  // namespace rl
