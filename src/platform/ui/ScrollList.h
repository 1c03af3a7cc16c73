#pragma once

#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// A vertical list that shows as many of its child rows as fit in its own rectangle, one
/// under the other from the top, and hides the rest; scrolling moves which row comes
/// first. Every child is a row, in order, all of `rowHeight` with `spacing` between them.
/// The list owns its rows' layout and whether they are shown: only whole rows inside the
/// rectangle are active, so nothing needs cutting off when it is drawn, and a tap or the
/// focus can only reach a row that can be seen.
///
/// The wheel and a drag over the list scroll it (the front end's pointer handling), and a
/// focus moving up or down past the first or last row on show scrolls one row first
/// (`UiFocus`).
class ScrollList : public Component {
 public:
  static constexpr const char* kTypeName = "ScrollList";

  /// Layout units.
  float rowHeight = 40;
  float spacing = 4;
  /// The row on show at the top, 0 for the first.
  int firstRow = 0;

  template <class V>
  void fields(V& v) {
    v("rowHeight", rowHeight);
    v("spacing", spacing);
    v("firstRow", firstRow);
  }

  template <class M>
  static void methods(M& m) {
    m("scrollBy", &ScrollList::scrollBy);
    m("scrollTo", &ScrollList::scrollTo);
  }

  void onEnable() override;
  /// Keeps the layout up with rows added or taken away and with the screen's size.
  void lateUpdate() override;

  int rowCount() const;
  /// How many whole rows fit in the list's rectangle (at least one).
  int visibleRows() const;
  /// The greatest `firstRow`: the last row at the bottom of the rectangle.
  int lastFirstRow() const;
  /// A row's distance from one to the next.
  float rowPitch() const { return rowHeight + spacing; }

  /// Moves the first row on show by `rows` (down the list for more than 0), within the
  /// list's ends, and lays the rows out again.
  void scrollBy(int rows);
  void scrollTo(int row);
  /// Scrolls the least that puts row `row` on show.
  void bringIntoView(int row);
  /// The row at or above `object`, or −1 when it is not inside this list.
  int rowOf(const SceneObject& object) const;
  /// Whether row `row` is on show.
  bool showsRow(int row) const;
  /// A focus at `object` is about to move a row up (`step` −1) or down (+1): when it is on
  /// the first or last row on show, the list scrolls one row that way so the next row is
  /// there to move onto. True when it scrolled.
  bool revealNext(const SceneObject& object, int step);

  /// Places the rows on show and hides the others.
  void layout();
};

}  // namespace rl
