/*
 * Checks a scrolling list that shows whole rows only, by switching row objects on and off and
 * placing the active ones in slots from the top down. The list can be moved directly, by asking
 * for a certain row, or by keyboard-style focus leaving the rows on show. All three end in the
 * same first-row number, which is kept between 0 and 8 for twelve rows with four on show.
 */
#include "platform/ui/ScrollList.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollListFixture.h"
#include "platform/ui/UiFocus.h"

namespace rl::test {
namespace {

using ScrollListTest = ScrollListFixture;

TEST_F(ScrollListTest, OnlyTheWholeRowsThatFitAreShownFromTheFirstRowDown) {
  EXPECT_EQ(list().visibleRows(), 4) << "230 high holds four rows of 50 with 10 between";
  struct Case {
    int scrollTo;
    int firstRow;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 2, 3}},
      {3, 3, {3, 4, 5, 6}},
      {20, 8, {8, 9, 10, 11}},  // the last row at the bottom, no further
      {-5, 0, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollTo);
    // The result is checked without running a frame, so scrolling must update the rows at once.
    list().scrollTo(c.scrollTo);
    EXPECT_EQ(list().firstRow, c.firstRow);
    EXPECT_EQ(shown(), c.shown);
    for (size_t slot = 0; slot < c.shown.size(); ++slot) {
      const RectTransform& rect =
          at<RectTransform>("/Menu/List/Row" + std::to_string(c.shown[slot]));
      const ScreenRect r = rect.screenRect(ui().screenSize());
      // The list's top edge is at 100 + 230 = 330, and each slot lies 60 lower: 50 of row and 10
      // of spacing.
      EXPECT_FLOAT_EQ(r.max().y, 330 - 60.0f * static_cast<float>(slot)) << "slot " << slot;
      EXPECT_FLOAT_EQ(r.size.y, 50);
    }
  }
  list().scrollTo(2);
  list().bringIntoView(9);
  // The list scrolls no further than needed: 9 - 4 + 1 = 6 puts row 9 in the last of the four
  // slots.
  EXPECT_EQ(list().firstRow, 6) << "row 9 comes in at the bottom";
  list().bringIntoView(7);
  EXPECT_EQ(list().firstRow, 6) << "already on show";
  list().bringIntoView(1);
  EXPECT_EQ(list().firstRow, 1) << "row 1 comes in at the top";
}

TEST_F(ScrollListTest, TheFocusMovingPastTheEdgeRowBringsTheNextRowOnShow) {
  UiFocus& focus = *engine.service<UiFocus>();
  struct Case {
    int firstRow;
    int from;
    NavDirection way;
    int to;
    int firstAfter;
  };
  const Case cases[] = {
      {0, 3, NavDirection::Down, 4, 1},    // past the bottom row
      {0, 1, NavDirection::Down, 2, 0},    // inside the rows on show: no scrolling
      {5, 5, NavDirection::Up, 4, 4},      // past the top row
      {8, 11, NavDirection::Down, 11, 8},  // the end of the list
      {0, 0, NavDirection::Up, 0, 0},      // the start of the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    list().scrollTo(c.firstRow);
    // In the first case row 4 is still inactive when the focus leaves row 3, so the list has to
    // show it before it can take the focus.
    focus.select(&at<Button>("/Menu/List/Row" + std::to_string(c.from)));
    focus.move(c.way);
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->object().name(), "Row" + std::to_string(c.to));
    EXPECT_EQ(list().firstRow, c.firstAfter);
  }
}

}  // namespace
}  // namespace rl::test
