/*
 * Shows a window of child rows by switching their objects on and off. firstRow is the whole scroll
 * state: the scrolling methods change it and call layout, which clamps it again and places the
 * rows. layout also runs in each lateUpdate, so a firstRow written directly is brought into range
 * there.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace rl {

void ScrollList::onEnable() {
  layout();
}

void ScrollList::lateUpdate() {
  layout();
}

int ScrollList::rowCount() const {
  return transform().childCount();
}

int ScrollList::visibleRows() const {
  const RectTransform* rect = component<RectTransform>();
  const UiService* ui = engine().service<UiService>();
  if (rect == nullptr || ui == nullptr || rowPitch() <= 0) {
    return 1;
  }
  const float height = rect->screenRect(ui->screenSize()).size.y;
  // The last row needs no gap below it, hence the added spacing: 216 high with a pitch of 44 fits
  // 220 / 44 = 5 rows, not 4.
  const float fit = std::floor((height + spacing) / rowPitch());
  // The cap keeps the cast within int when the pitch is tiny.
  return std::max(1, static_cast<int>(std::min(fit, 1.0e6f)));
}

int ScrollList::lastFirstRow() const {
  return std::max(0, rowCount() - visibleRows());
}

void ScrollList::scrollTo(int row) {
  firstRow = std::clamp(row, 0, lastFirstRow());
  layout();
}

void ScrollList::scrollBy(int rows) {
  scrollTo(firstRow + rows);
}

void ScrollList::bringIntoView(int row) {
  if (row < firstRow) {
    scrollTo(row);
  } else if (row >= firstRow + visibleRows()) {
    // With 5 rows on show from 0, row 7 gives a first row of 3, so 3 to 7 show.
    scrollTo(row - visibleRows() + 1);
  }
}

int ScrollList::rowOf(const SceneObject& object) const {
  const SceneObject* o = &object;
  // Climbs to the direct child of this list; the list itself or an outside object runs out of
  // parents.
  while (o != nullptr && o->parent() != &this->object()) {
    o = o->parent();
  }
  if (o == nullptr) {
    return -1;
  }
  const std::vector<Transform*>& rows = transform().children();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (&rows[i]->object() == o) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ScrollList::showsRow(int row) const {
  return row >= firstRow && row < firstRow + visibleRows() && row < rowCount();
}

bool ScrollList::revealNext(const SceneObject& object, int step) {
  const int row = rowOf(object);
  if (row < 0 || step == 0) {
    return false;
  }
  const int before = firstRow;
  if (step > 0 && row >= firstRow + visibleRows() - 1) {
    scrollBy(1);
  } else if (step < 0 && row <= firstRow) {
    scrollBy(-1);
  }
  // scrollTo clamps, so at either end of the list nothing moves and this is false.
  return firstRow != before;
}

void ScrollList::layout() {
  firstRow = std::clamp(firstRow, 0, lastFirstRow());
  const int shown = visibleRows();
  const std::vector<Transform*>& rows = transform().children();
  for (size_t i = 0; i < rows.size(); ++i) {
    SceneObject& row = rows[i]->object();
    const int slot = static_cast<int>(i) - firstRow;
    const bool onShow = slot >= 0 && slot < shown;
    if (onShow) {
      if (RectTransform* rect = row.component<RectTransform>()) {
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        // y points up, so lower slots are negative: slot 2 at pitch 44 sits at -88.
        rect->anchoredPosition = {rect->anchoredPosition.x, -static_cast<float>(slot) * rowPitch()};
        rect->sizeDelta = {rect->sizeDelta.x, rowHeight};
      }
    }
    if (row.activeSelf() != onShow) {
      row.setActive(onShow);
    }
  }
}

}  // namespace rl
