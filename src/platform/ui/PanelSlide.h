#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Tweens.h"

namespace rl {

class RectTransform;

/// A panel that slides onto the screen from one side and back off it, moving its rect
/// transform's anchored position between its place in the scene ("in") and a place just
/// beyond the screen edge ("out").
///
/// A panel whose object starts inactive starts out; an active one starts in. Moving in
/// switches the object on first; with `hideWhenOut` it is switched off once fully out,
/// so its buttons cannot be tapped while it is away. Slides run on real time by default,
/// so panels still move while the game is paused.
class PanelSlide : public Component {
 public:
  static constexpr const char* kTypeName = "PanelSlide";

  enum class State { In, MovingIn, Out, MovingOut };

  /// The screen edge it comes from and goes to: "left", "right", "top" or "bottom".
  std::string side = "left";
  /// Seconds per slide.
  float duration = 0.4f;
  /// An easing name ("linear", "easeOutQuad", …).
  std::string easing = "easeOutQuad";
  /// Slide in by itself whenever it is switched on (while the kit's auto play is on).
  bool playOnEnable = true;
  bool ignoreTimeScale = true;
  bool hideWhenOut = true;

  template <class V>
  void fields(V& v) {
    v("side", side);
    v("duration", duration);
    v("easing", easing);
    v("playOnEnable", playOnEnable);
    v("ignoreTimeScale", ignoreTimeScale);
    v("hideWhenOut", hideWhenOut);
  }
  template <class M>
  static void methods(M& m) {
    m("MoveIn", &PanelSlide::MoveIn);
    m("MoveOut", &PanelSlide::MoveOut);
  }

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  /// Slides in from off-screen (or back from where a slide out has got to). Nothing
  /// happens when it is in or already moving in. Either move, asked for before the first
  /// update, takes the place of automatic play.
  void MoveIn();
  /// Slides out from where it is. Nothing happens when it is out or already moving out.
  void MoveOut();

  State state() const { return state_; }
  static const char* stateName(State state);

 private:
  enum class Edge { Left, Right, Top, Bottom };

  /// Takes the scene's settings once: on awake, or on the first slide of a panel that
  /// has never been switched on.
  void getReady();
  void slideTo(const Vec2& end, State moving, State arrived);
  void place(const Vec2& anchoredPosition);
  void arrive(State arrived);
  Vec2 currentPosition() const;
  Vec2 outPosition() const;

  RectTransform* rect_ = nullptr;
  Vec2 inPosition_{0, 0};
  Edge edge_ = Edge::Left;
  Easing easing_ = Easing::EaseOutQuad;
  State state_ = State::Out;  // a panel never switched on is out
  TweenId slide_ = 0;
  bool autoPlayDue_ = false;
  bool ready_ = false;
};

}  // namespace rl
