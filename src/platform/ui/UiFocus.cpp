/*
 * Moves a single focus among the widgets a tap could land on, judged with UiService's own hit test
 * so that keys and taps agree on what is covered. Navigation goes through engage() first: if the
 * focus is missing or unreachable, it is put on the first widget in reading order and the key
 * press is spent on that. Otherwise move() searches by geometry, while next() and previous() step
 * through the list from reachableWidgets(). That list is rebuilt on each call, since widgets can
 * vanish or be covered between frames.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

/// Where a tap is tried on a widget to see whether something covers it: its middle and
/// four points towards its corners, so a small picture over part of it does not hide it.
constexpr float kProbes[][2] = {
    {0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};

/// How much more a step sideways counts than a step straight on when choosing among the
/// widgets off to the side in a direction.
constexpr float kSidewaysWeight = 2.0f;

Vec2 unitOf(NavDirection direction) {
  switch (direction) {
    case NavDirection::Up:
      return {0, 1};
    case NavDirection::Down:
      return {0, -1};
    case NavDirection::Left:
      return {-1, 0};
    case NavDirection::Right:
      return {1, 0};
  }
  return {0, 0};
}

Ref<Selectable> neighbourOf(const Selectable& widget, NavDirection direction) {
  switch (direction) {
    case NavDirection::Up:
      return widget.selectOnUp;
    case NavDirection::Down:
      return widget.selectOnDown;
    case NavDirection::Left:
      return widget.selectOnLeft;
    case NavDirection::Right:
      return widget.selectOnRight;
  }
  return nullptr;
}

/// The gap between two intervals on a line, 0 where they overlap.
float gapBetween(float aMin, float aMax, float bMin, float bMax) {
  // Intervals 0..10 and 14..20 give max(0, 4, -20) = 4; 0..10 and 5..20 give max(0, -5, -20) = 0.
  return std::max({0.0f, bMin - aMax, aMin - bMax});
}

}  // namespace

Selectable* UiFocus::focused() const {
  return focused_.get();
}

bool UiFocus::reachable(const Selectable& widget) const {
  const UiService* ui = engine_.service<UiService>();
  return ui != nullptr && reachable(widget, ui->inputCanvases());
}

// One probe landing on the widget is enough. Probes off the screen are skipped rather than counted
// as misses, so a widget partly over the edge still qualifies. A hit on a child, such as a label,
// counts when this widget is the Selectable found from it upwards.
bool UiFocus::reachable(const Selectable& widget,
                        const std::vector<const Canvas*>& canvases) const {
  const UiService* ui = engine_.service<UiService>();
  const RectTransform* rect = widget.component<RectTransform>();
  if (ui == nullptr || rect == nullptr || !widget.canBeUsed()) {
    return false;
  }
  const Vec2 screen = ui->screenSize();
  const ScreenRect r = rect->screenRect(screen);
  for (const auto& probe : kProbes) {
    const Vec2 point = r.min + Vec2{r.size.x * probe[0], r.size.y * probe[1]};
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y) {
      continue;
    }
    const SceneObject* hit = ui->objectAt(point, canvases);
    if (hit != nullptr && hit->componentInParent<Selectable>() == &widget) {
      return true;
    }
  }
  return false;
}

std::vector<Selectable*> UiFocus::reachableWidgets() const {
  const UiService* ui = engine_.service<UiService>();
  if (ui == nullptr) {
    return {};
  }
  struct Placed {
    Selectable* widget;
    ScreenRect rect;
  };
  std::vector<Placed> placed;
  // Gathered once for the whole loop, so the canvases are not collected and sorted again for each
  // widget.
  const std::vector<const Canvas*> canvases = ui->inputCanvases();
  for (Selectable* widget : engine_.findComponents<Selectable>()) {
    if (reachable(*widget, canvases)) {
      placed.push_back({widget, widget->component<RectTransform>()->screenRect(ui->screenSize())});
    }
  }
  // Rows from the top: a widget whose middle lies within half its height of the row's
  // first joins that row; each row then reads left to right.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.rect.center().y > b.rect.center().y;
  });
  std::vector<Selectable*> order;
  order.reserve(placed.size());
  for (size_t begin = 0; begin < placed.size();) {
    const float rowY = placed[begin].rect.center().y;
    size_t end = begin + 1;
    // The distance is measured from the row's first widget, so a staircase of widgets cannot chain
    // into one row. With rowY 400, a widget 60 high centred at 375 joins (25 <= 30), while one
    // centred at 365 starts the next row (35 > 30).
    while (end < placed.size() &&
           rowY - placed[end].rect.center().y <= placed[end].rect.size.y / 2) {
      ++end;
    }
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(begin),
                     placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.rect.min.x < b.rect.min.x; });
    for (size_t i = begin; i < end; ++i) {
      order.push_back(placed[i].widget);
    }
    begin = end;
  }
  return order;
}

// Returns false only when the focus was already on a reachable widget. True tells the caller to
// stop there, and also covers the case where nothing is reachable and the focus is now null.
bool UiFocus::engage() {
  engaged_ = true;
  Selectable* current = focused_.get();
  if (current != nullptr && reachable(*current)) {
    return false;
  }
  const std::vector<Selectable*> widgets = reachableWidgets();
  focused_ = widgets.empty() ? nullptr : widgets.front();
  return true;
}

void UiFocus::move(NavDirection direction) {
  if (engage() || focused_.get() == nullptr) {
    return;
  }
  Selectable* current = focused_.get();
  if (auto* slider = dynamic_cast<Slider*>(current);
      slider != nullptr && (direction == NavDirection::Left || direction == NavDirection::Right)) {
    // A slider from 0 to 5 steps by 0.5, or by 1 with whole numbers. Left and right end here, so
    // those keys do not move the focus off a slider.
    const float range = slider->maxValue() - slider->minValue();
    const float step = slider->wholeNumbers() ? 1.0f : range / 10;
    slider->dragTo(slider->value() + (direction == NavDirection::Right ? step : -step));
    return;
  }
  if (Selectable* chosen = neighbourOf(*current, direction).get();
      chosen != nullptr && chosen != current && reachable(*chosen)) {
    focused_ = chosen;
    return;
  }
  // This has to come before the rectangles are read and the candidates listed below, so that both
  // reflect the list after it has scrolled.
  if (direction == NavDirection::Up || direction == NavDirection::Down) {
    // At the edge of a scrolling list the next row is brought on show to move onto.
    if (ScrollList* list = current->object().componentInParent<ScrollList>()) {
      list->revealNext(current->object(), direction == NavDirection::Down ? 1 : -1);
    }
  }
  const UiService* ui = engine_.service<UiService>();
  const Vec2 screen = ui->screenSize();
  const ScreenRect from = current->component<RectTransform>()->screenRect(screen);
  const Vec2 way = unitOf(direction);
  const bool across = way.x != 0;
  // Widgets in line (overlapping the focused one across the direction) come first, the
  // nearest of them; then those off to the side but no further aside than ahead.
  Selectable* best = nullptr;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Selectable* widget : reachableWidgets()) {
    if (widget == current) {
      continue;
    }
    const ScreenRect to = widget->component<RectTransform>()->screenRect(screen);
    const Vec2 delta = to.center() - from.center();
    const float along = delta.x * way.x + delta.y * way.y;
    const float sideways = across ? gapBetween(from.min.y, from.max().y, to.min.y, to.max().y)
                                  : gapBetween(from.min.x, from.max().x, to.min.x, to.max().x);
    // Drops widgets behind or level with the focused one, and those whose sideways gap exceeds the
    // distance ahead: a gap of 40 with 30 ahead is out.
    if (along <= 0.5f || sideways > along) {
      continue;  // not that way
    }
    const bool inLine = sideways == 0;
    const float offCentre = std::abs(across ? delta.y : delta.x);
    // 100 ahead with a gap of 20 and centres 30 apart scores 100 + 40 + 0.3 = 140.3. The last term
    // is small enough to matter only between near ties.
    const float score = along + kSidewaysWeight * sideways + 0.01f * offCentre;
    // A widget in line beats one to the side whatever their scores; on equal scores the earlier in
    // reading order stays.
    if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      best = widget;
      bestInLine = inLine;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    focused_ = best;
  }
}

void UiFocus::moveBy(int step) {
  if (engage()) {
    return;
  }
  const std::vector<Selectable*> widgets = reachableWidgets();
  if (widgets.empty()) {
    return;
  }
  const auto at = std::find(widgets.begin(), widgets.end(), focused_.get());
  const auto count = static_cast<std::ptrdiff_t>(widgets.size());
  const std::ptrdiff_t index = at == widgets.end() ? 0 : at - widgets.begin();
  // The remainder of a negative number is negative in C++, hence the added count: index 0, step -1
  // and count 5 give -1, then 4, the last widget.
  focused_ = widgets[static_cast<size_t>(((index + step) % count + count) % count)];
}

void UiFocus::next() {
  moveBy(1);
}

void UiFocus::previous() {
  moveBy(-1);
}

// A press that had to place the focus returns false without using the widget, so the player sees
// what is focused before activating it.
bool UiFocus::submit() {
  if (engage()) {
    return false;
  }
  Selectable* current = focused_.get();
  if (auto* button = dynamic_cast<Button*>(current)) {
    return button->press();
  }
  if (auto* toggle = dynamic_cast<Toggle*>(current)) {
    return toggle->press();
  }
  return false;
}

// Reachability is not checked here; the next unsuspended refresh() replaces a widget that cannot
// be reached, or a null, with the first reachable one.
void UiFocus::select(Selectable* widget) {
  engaged_ = true;
  focused_ = widget;
}

void UiFocus::clear() {
  // Without this, refresh() would put a focus back on the next frame.
  engaged_ = false;
  focused_.reset();
}

void UiFocus::refresh() {
  if (!engaged_ || suspended_) {
    return;
  }
  if (Selectable* current = focused_.get(); current != nullptr && reachable(*current)) {
    return;
  }
  const std::vector<Selectable*> widgets = reachableWidgets();
  focused_ = widgets.empty() ? nullptr : widgets.front();
}

}  // namespace rl
