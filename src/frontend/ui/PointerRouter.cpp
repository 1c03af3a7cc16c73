/*
 * Turns pointer positions into presses, slider values, stick deflections and list scrolling. down
 * hit-tests the point and stores a Grab under the pointer's id; move and up look that Grab up
 * again, so a pointer that went down on nothing is ignored until its next down. follow applies a
 * position to whatever is held, and release ends the hold on touch controls. A Grab can hold a
 * control and a list together, and enough vertical travel hands the pointer from the first to the
 * second for good.
 */
#include "frontend/ui/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

Vec2 screenOf(Engine& engine) {
  const UiService* ui = engine.service<UiService>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

/// The slider's value at `point`: along its long side, growing rightwards or upwards.
float sliderValueAt(const Slider& slider, Vec2 point, Vec2 screen) {
  const RectTransform* rect = slider.object().component<RectTransform>();
  if (rect == nullptr) {
    return slider.value();
  }
  const ScreenRect r = rect->screenRect(screen);
  const bool across = r.size.x >= r.size.y;
  const float length = across ? r.size.x : r.size.y;
  // A slider 200 wide starting at x = 100 with range 0 to 10 gives t = 0.25 and value 2.5 for a
  // point at x = 150. A rectangle without length yields the minimum value.
  const float along = length > 0 ? ((across ? point.x - r.min.x : point.y - r.min.y) / length) : 0;
  const float t = std::clamp(along, 0.0f, 1.0f);
  return slider.minValue() + t * (slider.maxValue() - slider.minValue());
}

}  // namespace

// A disabled widget is passed over and the search goes on to its parents; a null hit gives null.
Selectable* widgetOf(SceneObject* hit) {
  for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
    if (Selectable* s = o->component<Selectable>(); s != nullptr && s->enabled()) {
      return s;
    }
  }
  return nullptr;
}

bool PointerRouter::down(Engine& engine, int64_t pointer, Vec2 point) {
  const UiService* ui = engine.service<UiService>();
  SceneObject* hit = ui != nullptr ? ui->objectAt(point) : nullptr;
  if (hit == nullptr) {
    return false;
  }
  // A second down without an up between would otherwise leave the earlier touch control held. For
  // a new id this creates an empty Grab, on which release does nothing.
  release(grabs_[pointer]);
  Grab grab;
  // The nearest control at or above what was hit takes the pointer.
  for (SceneObject* o = hit; o != nullptr && !grab.target; o = o->parent()) {
    if (TouchJoystick* stick = o->component<TouchJoystick>();
        stick != nullptr && stick->enabled()) {
      grab.kind = Kind::TouchJoystick;
      grab.target = Ref<Component>(stick);
    } else if (TouchButton* button = o->component<TouchButton>();
               button != nullptr && button->enabled()) {
      grab.kind = Kind::TouchButton;
      grab.target = Ref<Component>(button);
      button->pointerDown();
    } else if (Slider* slider = o->component<Slider>(); slider != nullptr && slider->enabled()) {
      grab.kind = Kind::Slider;
      grab.target = Ref<Component>(slider);
    } else if (Selectable* widget = o->component<Selectable>();
               widget != nullptr && widget->enabled()) {
      grab.kind = Kind::Press;
      grab.target = Ref<Component>(widget);
    }
  }
  // The list is remembered beside the control, so the same pointer can still turn into a scroll.
  // Touch controls and interactable sliders need the vertical movement themselves and keep the
  // list out.
  if (ScrollList* list = hit->componentInParent<ScrollList>();
      list != nullptr && list->enabled() && grab.kind != Kind::TouchJoystick &&
      grab.kind != Kind::TouchButton &&
      !(grab.kind == Kind::Slider && static_cast<Slider*>(grab.target.get())->interactable())) {
    grab.list = list;
    grab.start = point;
    grab.startRow = list->firstRow;
  }
  // Applied at once, so a slider jumps to the point and a stick deflects before any move arrives.
  // A picture with no control has no target but is still stored, which makes its up count as the
  // interface's.
  follow(engine, grab, point);
  grabs_[pointer] = grab;
  return true;
}

void PointerRouter::follow(Engine& engine, Grab& grab, Vec2 point) {
  Component* target = grab.target.get();
  if (target == nullptr) {
    return;
  }
  const Vec2 screen = screenOf(engine);
  switch (grab.kind) {
    case Kind::Slider: {
      auto* slider = static_cast<Slider*>(target);
      slider->dragTo(sliderValueAt(*slider, point, screen));
      break;
    }
    case Kind::TouchJoystick: {
      auto* stick = static_cast<TouchJoystick*>(target);
      if (const RectTransform* rect = stick->object().component<RectTransform>()) {
        stick->drag(point - rect->screenRect(screen).center());
      }
      break;
    }
    case Kind::Press: {
      const UiService* ui = engine.service<UiService>();
      SceneObject* under = ui != nullptr ? ui->objectAt(point) : nullptr;
      // Going through widgetOf lets a hit on a child, such as a label inside a button, count as
      // being over the button.
      grab.over = widgetOf(under) == target;
      break;
    }
    default:
      break;
  }
}

void PointerRouter::move(Engine& engine, int64_t pointer, Vec2 point) {
  auto it = grabs_.find(pointer);
  if (it == grabs_.end()) {
    return;
  }
  Grab& grab = it->second;
  ScrollList* list = grab.list.get();
  // Only vertical travel counts. Once set, scrolling stays set until the pointer comes up, even if
  // it returns to its start.
  if (list != nullptr && !grab.scrolling && std::abs(point.y - grab.start.y) > kScrollDragStart) {
    grab.scrolling = true;
    grab.over = false;  // the press becomes a drag of the list
  }
  if (grab.scrolling) {
    if (list != nullptr && list->rowPitch() > 0) {
      // The rows follow the pointer: dragging up brings later rows on show.
      const float rows = (point.y - grab.start.y) / list->rowPitch();
      // Rows are counted from the row at the press, so rounding does not add up over many moves.
      // With a pitch of 40, dragging up by 90 gives 2.25, rounded to 2, and a start at row 5
      // scrolls to 7.
      list->scrollTo(grab.startRow + static_cast<int>(std::lround(rows)));
    }
    return;
  }
  follow(engine, grab, point);
}

bool PointerRouter::wheel(Engine& engine, Vec2 point, float notches) {
  const UiService* ui = engine.service<UiService>();
  SceneObject* hit = ui != nullptr ? ui->objectAt(point) : nullptr;
  ScrollList* list = hit != nullptr ? hit->componentInParent<ScrollList>() : nullptr;
  if (list == nullptr || !list->enabled()) {
    return false;
  }
  const auto rows = static_cast<int>(std::lround(notches));
  // Turning away from the player goes to earlier rows: 2 notches scroll by -2. A small turn such
  // as 0.3 rounds to 0 and still moves one row by its sign.
  list->scrollBy(rows != 0 ? -rows : (notches > 0 ? -1 : (notches < 0 ? 1 : 0)));
  return true;
}

bool PointerRouter::up(Engine& engine, int64_t pointer, Vec2 point) {
  auto it = grabs_.find(pointer);
  if (it == grabs_.end()) {
    return false;
  }
  // Copied and erased first, so the pointer no longer counts as held while press() runs, and the
  // copy does not depend on the map.
  Grab grab = it->second;
  grabs_.erase(it);
  if (grab.kind == Kind::Press && !grab.scrolling) {
    // The hit test is repeated at the release point, since the pointer may have come up somewhere
    // no move reported.
    follow(engine, grab, point);
    Component* target = grab.target.get();
    if (target != nullptr && grab.over) {
      if (auto* button = dynamic_cast<Button*>(target)) {
        button->press();
      } else if (auto* toggle = dynamic_cast<Toggle*>(target)) {
        toggle->press();
      }
    }
  }
  release(grab);
  return true;
}

// Clearing the target makes a second release of the same Grab do nothing, so pointerUp is sent
// once per hold.
void PointerRouter::release(Grab& grab) {
  Component* target = grab.target.get();
  if (target == nullptr) {
    return;
  }
  if (grab.kind == Kind::TouchButton) {
    static_cast<TouchButton*>(target)->pointerUp();
  } else if (grab.kind == Kind::TouchJoystick) {
    static_cast<TouchJoystick*>(target)->pointerUp();
  }
  grab.target = nullptr;
}

void PointerRouter::hover(Engine& engine, Vec2 point) {
  const UiService* ui = engine.service<UiService>();
  hovered_ = Ref<Selectable>(widgetOf(ui != nullptr ? ui->objectAt(point) : nullptr));
}

// Touch controls get their pointerUp, but no button or toggle is pressed, unlike in up.
void PointerRouter::cancelAll() {
  for (auto& [pointer, grab] : grabs_) {
    release(grab);
  }
  grabs_.clear();
  hovered_ = nullptr;
}

const Selectable* PointerRouter::pressed() const {
  // The map is ordered by id, so the mouse at -1 comes before the fingers, and one widget is
  // returned even when several are held. A slider's over stays true while it is dragged, so it
  // counts as pressed wherever the pointer goes.
  for (const auto& [pointer, grab] : grabs_) {
    if (grab.kind != Kind::Picture && grab.over) {
      if (const auto* widget = dynamic_cast<const Selectable*>(grab.target.get())) {
        return widget;
      }
    }
  }
  return nullptr;
}

}  // namespace rl
