/*
 * Slides a panel by handing the tween service one tween at a time. MoveIn, MoveOut and the
 * automatic play in update pass through slideTo, which sets the moving state and gives the tween
 * two callbacks: place for each step and arrive for the end. All of them rely on getReady having
 * saved the in position before a slide moves the rect. The out position is worked out from it and
 * the screen size on each request.
 */
#include "platform/ui/PanelSlide.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace rl {

const char* PanelSlide::stateName(State state) {
  switch (state) {
    case State::In:
      return "In";
    case State::MovingIn:
      return "MovingIn";
    case State::Out:
      return "Out";
    case State::MovingOut:
      return "MovingOut";
  }
  return "In";
}

void PanelSlide::awake() {
  getReady();
}

void PanelSlide::getReady() {
  // Runs once only: when awake follows a first MoveIn, the rect is already off-screen, and a
  // second pass would save that as the in position.
  if (ready_) {
    return;
  }
  ready_ = true;
  state_ = object().activeInHierarchy() ? State::In : State::Out;

  rect_ = component<RectTransform>();
  if (rect_ == nullptr) {
    Log::warning("PanelSlide on {}: no RectTransform, so the panel shows and hides without moving",
                 object().path());
  } else {
    inPosition_ = rect_->anchoredPosition;
  }

  if (side == "left") {
    edge_ = Edge::Left;
  } else if (side == "right") {
    edge_ = Edge::Right;
  } else if (side == "top") {
    edge_ = Edge::Top;
  } else if (side == "bottom") {
    edge_ = Edge::Bottom;
  } else {
    Log::warning("PanelSlide on {}: side \"{}\" is not left, right, top or bottom; using left",
                 object().path(), side);
    edge_ = Edge::Left;
  }
  if (!easingFromName(easing, easing_)) {
    Log::warning("PanelSlide on {}: unknown easing \"{}\"; using easeOutQuad", object().path(),
                 easing);
    easing_ = Easing::EaseOutQuad;
  }
}

void PanelSlide::onEnable() {
  autoPlayDue_ = true;
}

void PanelSlide::update() {
  // Automatic play is decided on the first update after being switched on, so that a
  // menu that turns it off when it is made is heard whatever order the scene woke in.
  if (!autoPlayDue_) {
    return;
  }
  autoPlayDue_ = false;
  const UiService* ui = engine().service<UiService>();
  const bool autoPlay = ui == nullptr || ui->panelAutoPlay();
  // A slide in already under way is left alone, as placing the panel outside again would make it
  // jump.
  if (!playOnEnable || !autoPlay || state_ == State::MovingIn) {
    return;
  }
  // slideTo starts from wherever the rect is, so the panel has to be put outside first.
  place(outPosition());
  slideTo(inPosition_, State::MovingIn, State::In);
}

void PanelSlide::onDestroy() {
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->stop(slide_);
  }
}

void PanelSlide::MoveIn() {
  getReady();
  if (state_ == State::In || state_ == State::MovingIn) {
    autoPlayDue_ = false;
    return;
  }
  // A panel caught while moving out turns back from where it is, still taking the full duration.
  if (state_ == State::Out) {
    place(outPosition());
  }
  // The state becomes MovingIn before the object is switched on, and the tween waits while its
  // object is inactive.
  slideTo(inPosition_, State::MovingIn, State::In);
  if (!object().activeSelf()) {
    object().setActive(true);
  }
  autoPlayDue_ = false;  // switching it on asked for automatic play; this move replaces it
}

void PanelSlide::MoveOut() {
  getReady();
  autoPlayDue_ = false;
  if (state_ == State::Out || state_ == State::MovingOut) {
    return;
  }
  if (!object().activeInHierarchy()) {
    // Nothing on screen to watch: it is out at once.
    place(outPosition());
    arrive(State::Out);
    return;
  }
  slideTo(outPosition(), State::MovingOut, State::Out);
}

void PanelSlide::slideTo(const Vec2& end, State moving, State arrived) {
  Tweens* tweens = engine().service<Tweens>();
  // A stopped tween reports no completion, so the old slide cannot overwrite the new state. Ids
  // start at 1, which leaves 0 for no slide.
  if (tweens != nullptr && slide_ != 0) {
    tweens->stop(slide_);
  }
  state_ = moving;
  if (tweens == nullptr) {
    place(end);
    arrive(arrived);
    return;
  }
  const Vec2 start = currentPosition();
  Ref<PanelSlide> self(this);
  ValueTween tween;
  tween.duration = duration;
  tween.easing = easing_;
  tween.ignoreTimeScale = ignoreTimeScale;
  // k runs from 0 to 1, already eased: from x -300 to 0, k = 0.5 places the panel at -150. The Ref
  // covers a component that is gone before its tween.
  tween.update = [self, start, end](float k) {
    if (PanelSlide* p = self.get()) {
      p->place(start + (end - start) * k);
    }
  };
  tween.complete = [self, arrived] {
    if (PanelSlide* p = self.get()) {
      p->arrive(arrived);
    }
  };
  slide_ = tweens->valueTo(object(), std::move(tween));
}

void PanelSlide::place(const Vec2& anchoredPosition) {
  if (rect_ != nullptr) {
    rect_->anchoredPosition = anchoredPosition;
  }
}

void PanelSlide::arrive(State arrived) {
  state_ = arrived;
  slide_ = 0;
  if (arrived == State::Out && hideWhenOut) {
    object().setActive(false);
  }
}

// Without a rect transform a slide starts and ends at inPosition_, so nothing moves, yet the
// states still change on the tween's timing.
Vec2 PanelSlide::currentPosition() const {
  return rect_ != nullptr ? rect_->anchoredPosition : inPosition_;
}

Vec2 PanelSlide::outPosition() const {
  if (rect_ == nullptr) {
    return inPosition_;
  }
  const UiService* ui = engine().service<UiService>();
  // Laid out at inPosition_ rather than the current position, so the answer is the same in the
  // middle of a slide.
  const Vec2 screenSize = ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
  // Where the panel covers the screen when in, and how far it must go to clear the edge.
  const ScreenRect home =
      RectTransform::layout(rect_->parentRect(screenSize), rect_->anchorMin, rect_->anchorMax,
                            rect_->pivot, rect_->sizeDelta, inPosition_);
  // With a panel covering x 0 to 300, Left shifts it by -300 so its right edge lands on 0. On a
  // 1280 wide screen, a panel starting at 980 goes Right by 300.
  switch (edge_) {
    case Edge::Left:
      return inPosition_ - Vec2(home.max().x, 0);
    case Edge::Right:
      return inPosition_ + Vec2(screenSize.x - home.min.x, 0);
    case Edge::Top:
      return inPosition_ + Vec2(0, screenSize.y - home.min.y);
    case Edge::Bottom:
      return inPosition_ - Vec2(0, home.max().y);
  }
  return inPosition_;
}

}  // namespace rl
