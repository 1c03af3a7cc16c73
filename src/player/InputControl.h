#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// One frame's control state of the player, read from the input kit's named buttons and
/// axes at the start of each update: every player component reads these fields instead
/// of the devices, so keyboard, gamepad, touch and playtest scripts all steer the same way.
///
/// The engine runs a hook's components in the order they were made, and physics steps
/// come before the updates of a frame, so a reader cannot count on this component having
/// run first. Every reader that may run before it (the walker's physics step, the look)
/// calls `readControls()` first: the first call of a frame reads the devices, later ones
/// in the same frame change nothing.
class InputControl : public Component {
 public:
  static constexpr const char* kTypeName = "InputControl";

  // ---- this frame's controls ----
  bool fireHold = false;
  bool firePress = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  /// A grenade throw asked for; a 0.1 s pulse, only while grenades are left.
  bool grenadeHold = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool deadzonePress = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  /// -1, 0 or 1 from the direction buttons (opposite buttons cancel).
  float moveXButton = 0;
  float moveYButton = 0;
  /// The move stick after the dead zone, times 5 (full stick is 5).
  Vec2 moveInput{0};
  /// The look stick after the dead zone.
  Vec2 lookInput{0};
  /// The move stick is pushed all the way (length of moveInput at least 4.8).
  bool sprintHold = false;
  /// Movement, direction buttons and stick together, each -1..1.
  float moveX = 0;
  float moveY = 0;
  /// Look: the mouse's raw movement plus the accelerated look stick.
  float lookX = 0;
  float lookY = 0;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  /// The use control: held for a moment after a press, then released (`usePressUp`).
  bool useHold = false;
  bool usePressUp = false;

  // ---- designer fields ----
  /// Stick deflections shorter than this read as zero.
  float deadzone = 0.15f;
  /// Reach of the automatic-fire ray, copied into the game state record each frame.
  int range = 500;
  /// The use control may be pressed again (debounce).
  bool wait = true;

  template <class V>
  void fields(V& v) {
    v("deadzone", deadzone);
    v("range", range);
    v("wait", wait);
  }

  template <class M>
  static void methods(M& m) {
    m("pickup", &InputControl::pickup);
    m("smalldelay", &InputControl::smalldelay);
    m("ordalay", &InputControl::ordalay);
    m("grenadethrougDelay", &InputControl::grenadethrougDelay);
    m("delyfiretrue", &InputControl::delyfiretrue);
    m("delayfirefalse", &InputControl::delayfirefalse);
  }

  void start() override;
  void update() override;

  /// Reads this frame's controls, once per frame (see the class comment).
  void readControls();
  /// Frame whose controls the fields hold (0 before the first read).
  uint64_t readFrame() const { return readFrame_; }

  /// The use button: starts a short use press when the debounce allows.
  void pickup();
  void smalldelay();
  void ordalay();
  void grenadethrougDelay();
  /// The on-screen fire button's press and release.
  void delyfiretrue();
  void delayfirefalse();

  /// A stick vector after the dead zone: zero inside it, rescaled outside.
  static Vec2 applyDeadzone(Vec2 stick, float deadzone);
  /// The look stick's response: grows with the square of the deflection, scaled to the
  /// frame time (`smoothDelta`) so turning speed does not depend on the frame rate.
  static float accelerateLook(float deflection, float smoothDelta);

 private:
  /// The automatic-fire ray: along the view, within `range`, a character named "Enemy",
  /// "MachineGun" or "Suicider" under the reticle holds fire (not with the "Sniper" or the
  /// "Knife", nor with the setting off) and turns the mission's crosshair red; anything
  /// else turns it white.
  void autoFireRay();

  uint64_t readFrame_ = 0;
  /// The on-screen fire button is down (delyfiretrue / delayfirefalse).
  bool screenFireHeld_ = false;
  /// The automatic-fire ray holds fire.
  bool autoFireHeld_ = false;
  /// Use-press release edges raised by pickup/smalldelay, shown for one read.
  bool usePressUpPending_ = false;
};

}  // namespace rl
