#include "player/InputControl.h"

#include <algorithm>
#include <cmath>

#include "enemies/AI.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

// Triggers count as pulled past this much travel.
constexpr float kTriggerPull = 0.1f;
// The d-pad axes count as a direction past this much travel.
constexpr float kDpadPush = 0.5f;
// Full stick: moveInput's length at full deflection, and the length that sprints.
constexpr float kMoveStickScale = 5;
constexpr float kSprintStickLength = 4.8f;
// The use press shows for this long, then the use control rests this long.
constexpr float kUsePressTime = 0.07f;
constexpr float kUseRestTime = 1;
// A grenade throw request lasts this long.
constexpr float kGrenadePulse = 0.1f;
// Root objects of the characters automatic fire shoots at.
constexpr std::string_view kAutoFireTargets[] = {"Enemy", "MachineGun", "Suicider"};

float buttonAxis(bool positive, bool negative) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

}  // namespace

Vec2 InputControl::applyDeadzone(Vec2 stick, float deadzone) {
  const float length = glm::length(stick);
  if (!(length >= deadzone) || length <= 0 || deadzone >= 1) {
    return Vec2(0);
  }
  return stick / length * ((length - deadzone) / (1 - deadzone));
}

float InputControl::accelerateLook(float deflection, float smoothDelta) {
  return smoothDelta * deflection * std::abs(deflection) * 60;
}

void InputControl::start() {
  readControls();
}

void InputControl::update() {
  readControls();
}

void InputControl::readControls() {
  // Switched off, the control state keeps what it holds (a cut-scene or a test sets it).
  const uint64_t frame = engine().time().frameCount;
  if (frame == readFrame_ || !isActiveAndEnabled()) {
    return;
  }
  readFrame_ = frame;

  PlayerPref::Range_AutoFire = range;
  if (const FPSPlayer* player = object().component<FPSPlayer>(); player && player->restarting) {
    fireHold = false;
    return;
  }
  const Input* in = engine().service<Input>();
  if (in == nullptr) {
    return;
  }

  // Movement: the direction buttons and the move stick.
  leftHold = in->getButton("Left");
  rightHold = in->getButton("Right");
  forwardHold = in->getButton("Forward");
  backHold = in->getButton("Back");
  moveXButton = buttonAxis(rightHold, leftHold);
  moveYButton = buttonAxis(forwardHold, backHold);
  moveInput =
      applyDeadzone({in->getAxis("Joystick Move X"), in->getAxis("Joystick Move Y")}, deadzone) *
      kMoveStickScale;
  sprintHold = glm::length(moveInput) >= kSprintStickLength;
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

  // Look: the mouse as it moved plus the look stick, accelerated.
  lookInput =
      applyDeadzone({in->getAxis("Joystick Look X"), in->getAxis("Joystick Look Y")}, deadzone);
  const float smoothDelta = engine().time().smoothDeltaTime;
  lookX = in->getAxis("Mouse X") + accelerateLook(lookInput.x, smoothDelta);
  lookY = in->getAxis("Mouse Y") + accelerateLook(lookInput.y, smoothDelta);
  mouseWheel = in->getAxis("Mouse Scroll Wheel");

  // Buttons.
  firePress = in->getButtonDown("Fire");
  zoomHold = in->getButton("Zoom") || in->getAxis("Xbox L Trigger") > kTriggerPull;
  zoomPress = in->getButtonDown("Zoom");
  reloadPress = in->getButtonDown("Reload");
  fireModePress = in->getButtonDown("Fire Mode");
  jumpHold = in->getButton("Jump");
  jumpPress = in->getButtonDown("Jump");
  crouchHold = in->getButton("Crouch");
  proneHold = in->getButton("Prone");
  leanLeftHold = in->getButton("Lean Left");
  leanRightHold = in->getButton("Lean Right");
  toggleCameraHold = in->getButton("Toggle Camera");
  toggleCameraDown = in->getButtonDown("Toggle Camera");
  meleePress = in->getButtonDown("Melee Attack");
  flashlightPress = in->getButtonDown("Toggle Flashlight");
  holsterPress = in->getButtonDown("Holster Weapon");
  dropPress = in->getButtonDown("Drop Weapon");
  bulletTimePress = in->getButtonDown("Bullet Time");
  deadzonePress = in->getButtonDown("Toggle Deadzone Aiming");
  helpPress = in->getButtonDown("Help");
  menuPress = in->getButtonDown("Main Menu");
  pausePress = in->getButtonDown("Pause");
  selectNextPress = in->getButtonDown("Select Next Weapon");
  selectPrevPress = in->getButtonDown("Select Previous Weapon");
  selectGrenPress = in->getButtonDown("Select Next Grenade");
  selectWeap1Press = in->getButtonDown("Select Weapon 1");
  selectWeap2Press = in->getButtonDown("Select Weapon 2");
  selectWeap3Press = in->getButtonDown("Select Weapon 3");
  selectWeap4Press = in->getButtonDown("Select Weapon 4");
  selectWeap5Press = in->getButtonDown("Select Weapon 5");
  selectWeap6Press = in->getButtonDown("Select Weapon 6");
  selectWeap7Press = in->getButtonDown("Select Weapon 7");
  selectWeap8Press = in->getButtonDown("Select Weapon 8");
  selectWeap9Press = in->getButtonDown("Select Weapon 9");
  selectWeap0Press = in->getButtonDown("Select Weapon 0");

  // The grenade button only counts while grenades are left; the request is a short pulse.
  if (PlayerPref::TotalGrenade > 0 && in->getButtonDown("Throw Grenade")) {
    grenadeHold = true;
    cancelCalls("grenadethrougDelay");
    callLater("grenadethrougDelay", kGrenadePulse);
  }

  // The use button, with its debounce; each of its edges shows for one read.
  if (in->getButtonDown("Use")) {
    pickup();
  }
  usePressUp = usePressUpPending_;
  usePressUpPending_ = false;

  // The d-pad as four directions, each with its press edge.
  const float dpadX = in->getAxis("Xbox Dpad X");
  const float dpadY = in->getAxis("Xbox Dpad Y");
  const auto direction = [](bool held, bool& hold, bool& press) {
    press = held && !hold;
    hold = held;
  };
  direction(dpadX < -kDpadPush, xboxDpadLeftHold, xboxDpadLeftPress);
  direction(dpadX > kDpadPush, xboxDpadRightHold, xboxDpadRightPress);
  direction(dpadY > kDpadPush, xboxDpadUpHold, xboxDpadUpPress);
  direction(dpadY < -kDpadPush, xboxDpadDownHold, xboxDpadDownPress);

  autoFireRay();
  fireHold = in->getButton("Fire") || in->getAxis("Xbox R Trigger") > kTriggerPull ||
             screenFireHeld_ || autoFireHeld_;
}

namespace {

/// A character the game shoots at by itself: one whose object up the hit's hierarchy is
/// named as a target (a soldier placed on its own at the top of the scene), or, for a
/// soldier placed under a group by a name of its own, a living one that fights the player.
/// The dead (renamed "Deadbody", their brain switched off) are never targets.
bool isAutoFireTarget(const Transform& hit) {
  for (const Transform* at = &hit; at != nullptr; at = at->parent()) {
    const std::string& name = at->object().name();
    if (std::find(std::begin(kAutoFireTargets), std::end(kAutoFireTargets), name) !=
        std::end(kAutoFireTargets)) {
      return true;
    }
    if (const AI* soldier = at->object().component<AI>()) {
      return soldier->enabled() && soldier->factionNum != 1;
    }
  }
  return false;
}

}  // namespace

void InputControl::autoFireRay() {
  autoFireHeld_ = false;
  const Camera* camera = Camera::main(engine());
  Physics* physics = engine().service<Physics>();
  if (camera == nullptr || physics == nullptr || PlayerPref::Range_AutoFire <= 0) {
    return;
  }
  // The camera sits inside the player's own body, which the ray looks past.
  const uint32_t notThePlayer = ~(1u << object().layer());
  const Transform& view = camera->transform();
  const std::optional<RaycastHit> hit =
      physics->raycast(view.position(), view.forward(),
                       static_cast<float>(PlayerPref::Range_AutoFire), notThePlayer);
  if (!hit || hit->transform == nullptr) {
    return;
  }
  const FPSPlayer* player = object().component<FPSPlayer>();
  GP_manager* manager = player != nullptr ? player->Ob_GPmanaer.get() : nullptr;
  if (!isAutoFireTarget(*hit->transform)) {
    if (manager != nullptr) {
      manager->CrossHairColer_white();
    }
    return;
  }
  // Guns that aim for themselves (the scoped rifle, the knife) never fire on their own.
  const std::string& weapon = PlayerPref::CurrentWeaponName;
  if (weapon != "Sniper" && weapon != "Knife" && PlayerPref::AutoFire) {
    autoFireHeld_ = true;
    firePress = true;
  }
  if (manager != nullptr) {
    manager->CrossHairColer_red();
  }
}

void InputControl::pickup() {
  if (!wait) {
    return;
  }
  useHold = true;
  usePressUpPending_ = true;
  callLater("smalldelay", kUsePressTime);
}

void InputControl::smalldelay() {
  usePressUpPending_ = true;
  useHold = false;
  wait = false;
  callLater("ordalay", kUseRestTime);
}

void InputControl::ordalay() {
  wait = true;
}

void InputControl::grenadethrougDelay() {
  grenadeHold = false;
}

// The on-screen fire button's two halves. Their names read the wrong way round, but the
// touch layouts bind them as they stand: delayfirefalse presses, delyfiretrue lets go.
void InputControl::delyfiretrue() {
  screenFireHeld_ = false;
  fireHold = false;
  firePress = false;
}

void InputControl::delayfirefalse() {
  screenFireHeld_ = true;
  fireHold = true;
  firePress = true;
}

}  // namespace rl
