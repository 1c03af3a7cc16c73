/*
 * Decides each frame whether the weapon in hand is aimed, and derives from that the field of view,
 * the head and gun bob and the weapon object's local position. update() collects the neighbouring
 * components into one Parts value and settles `aimed` before the steps that read it. The bob
 * amounts go out to VerticalBob and HorizontalBob, whose resulting offsets are read back when the
 * gun is placed, scaled by the noise factors computed just before. Smoothed values and their
 * velocities carry over from frame to frame, so each smoothing should run once per update.
 */
#include "player/Ironsights.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/PlayerWeapons.h"
#include "player/VerticalBob.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The weapon whose zoom is the sniper scope's field of view.
constexpr const char* kScopedWeapon = "Sniper";
/// The weapon camera: a child of the main camera drawing the gun over the view.
constexpr const char* kWeaponCamera = "Weapon Camera";
/// Walk, aim, crouch, prone, sprint.
constexpr size_t kPerlinStances = 5;

}  // namespace

// The order of the tests ranks the stances: aiming while crouched gives 1, not 2, and a sprint
// outranks a crouch flag still set. updateBobAmounts() picks its stance in the same order, so
// change both together.
int Ironsights::perlinStance(bool aiming, bool sprinting, bool crouched, bool prone) {
  if (aiming) {
    return 1;
  }
  if (sprinting) {
    return 4;
  }
  if (crouched) {
    return 2;
  }
  if (prone) {
    return 3;
  }
  return 0;
}

void Ironsights::start() {
  // The noise-bob tables hold one entry per stance; a stance the scene leaves out gets no
  // noise bob.
  const struct {
    const char* name;
    size_t size;
  } tables[] = {{"perlinFactors", perlinFactors.size()},
                {"CamBobAmts", CamBobAmts.size()},
                {"perlinScales", perlinScales.size()},
                {"perlinSpeeds", perlinSpeeds.size()}};
  for (const auto& table : tables) {
    // A wrong size only warns. updatePerlinBob() checks the index itself, so tables of three
    // entries still serve walking, aiming and crouching.
    if (table.size != kPerlinStances) {
      Log::warning(
          "Ironsights on {}: {} has {} entries, not one per stance ({}); a stance "
          "without one gets no noise bob",
          object().path(), table.name, table.size, kPerlinStances);
    }
  }
  // Starting from the camera's own field of view lets the first smoothing step begin at what is on
  // screen instead of at the field's default.
  if (Camera* main = Camera::main(engine())) {
    newFov = main->fieldOfView;
  }
}

void Ironsights::update() {
  const Time& time = engine().time();
  const auto now = static_cast<float>(time.time);
  const Parts parts = findParts();
  // The zoom control aims; a possible backstab raises the weapon too while it does not
  // strike.
  const bool wantsAim = (parts.player != nullptr && parts.player->zoomed) ||
                        (canBackstab && parts.weapon != nullptr && !parts.weapon->shooting);
  // This comes first because the steps below read `aimed`. The noise bob must likewise precede the
  // gun position, which multiplies by perlinWidth and weaponPerlinAmt.
  enterOrLeaveAim(parts, wantsAim && aimAllowed(parts, now));
  if (parts.walker != nullptr) {
    parts.walker->zoomSpeed = aimed;
  }
  updateFieldOfView(parts, time.deltaTime);
  updateBobAmounts(parts, time.smoothDeltaTime);
  updatePerlinBob(parts, now);
  updateGunPosition(parts, now, time.deltaTime);
}

Ironsights::Parts Ironsights::findParts() const {
  Parts parts;
  parts.player = object().component<FPSPlayer>();
  parts.walker = object().component<FPSRigidBodyWalker>();
  // The inventory is not on this object: it is reached through the main camera's rig. `weapon` is
  // set only when `weapons` is, so a non-null weapon guarantees a non-null inventory.
  if (Camera* main = Camera::main(engine())) {
    const CameraControl* rig = main->object().component<CameraControl>();
    if (rig != nullptr && rig->weaponObj) {
      parts.weapons = rig->weaponObj->component<PlayerWeapons>();
    }
  }
  if (parts.weapons != nullptr) {
    parts.weapon = parts.weapons->CurrentWeaponBehavior();
  }
  return parts;
}

// A positive meleeSwingDelay rules a weapon out even when its melee flag is off.
bool Ironsights::isGun(const WeaponBehavior& weapon) {
  return !weapon.melee && !(weapon.meleeSwingDelay > 0) && !weapon.unarmed && !weapon.IsGarnade;
}

namespace {

/// How far the weapon's ready motion has played (0..1); 0 when it is not playing.
float readyProgress(WeaponBehavior& weapon) {
  // Returning 0 for a missing or stopped motion passes the limit in aimAllowed(), so a weapon
  // without a ready animation is not kept from aiming.
  Animation* anim = weapon.object().component<Animation>();
  if (anim == nullptr || weapon.readyAnim.empty() || !anim->IsPlaying(weapon.readyAnim)) {
    return 0;
  }
  return anim->normalizedTime(weapon.readyAnim);
}

}  // namespace

bool Ironsights::aimAllowed(const Parts& parts, float now) const {
  // There is nothing to aim without a weapon in hand, and the empty hands never aim.
  if (parts.weapon == nullptr || parts.weapons->currentWeapon == 0 || reloading) {
    return false;
  }
  // Exactly 1 hit point already forbids aiming; with no player component the test is skipped.
  if (parts.player != nullptr && !(parts.player->hitPoints > 1)) {
    return false;
  }
  WeaponBehavior& weapon = *parts.weapon;
  // With a switch at 10 s and a readyTime of 0.5, aiming opens just after 10.5 s.
  if (!(now - parts.weapons->switchTime > weapon.readyTime)) {
    return false;  // still being drawn
  }
  // A ready motion still playing at 35% or beyond blocks the sights; its earlier part does not.
  if (!(readyProgress(weapon) < 0.35f)) {
    return false;
  }
  if (!(now - weapon.reloadLastStartTime > weapon.reloadLastTime)) {
    return false;  // the closing step of a shell-by-shell reload
  }
  // A weapon that blocks with the zoom control lowers the block to strike.
  return !(weapon.zoomIsBlock && !weapon.shootFromBlock && weapon.inFireInterval(now));
}

// The input limits leave out sprints that are mostly sideways: inputX 0.8 with inputY 1 fails,
// inputX 0.5 passes. The bob amounts look at sprintActive alone, so such a sprint still bobs as
// one without the wide view or the sprint position.
bool Ironsights::sprintingForward(const Parts& parts) const {
  const FPSRigidBodyWalker* walker = parts.walker;
  return walker != nullptr && walker->sprintActive && !walker->crouched && !walker->prone &&
         !reloading && walker->inputY > 0.1f && std::abs(walker->inputX) < 0.75f;
}

void Ironsights::enterOrLeaveAim(const Parts& parts, bool nowAimed) {
  // `aimed` still holds last frame's value here, which makes this run only on the frame the sights
  // come up; it must stay above the assignment.
  if (nowAimed && !aimed) {
    // The step starts afresh in the sights.
    if (VerticalBob* vertical = object().component<VerticalBob>()) {
      vertical->timer = 0;
      vertical->rollTimer = 0;
    }
    if (HorizontalBob* horizontal = object().component<HorizontalBob>()) {
      horizontal->timer = 0;
    }
  }
  aimed = nowAimed;
  const bool gun = parts.weapon != nullptr && isGun(*parts.weapon);
  // zoomSfxState is a latch that lets each change of aim play one sound. It flips for weapons that
  // are not guns too, silently, so switching to a gun while the aim stays unchanged plays nothing
  // late.
  if (aimed && zoomSfxState) {
    if (gun) {
      playSightsSound(sightsUpSnd);
    }
    zoomSfxState = false;
  } else if (!aimed && !zoomSfxState) {
    if (gun) {
      playSightsSound(sightsDownSnd);
    }
    zoomSfxState = true;
  }
}

void Ironsights::playSightsSound(const AudioClipPtr& clip) {
  if (!clip || !PlayerPref::IsSoundOn) {
    return;
  }
  if (AudioSource* source = object().component<AudioSource>()) {
    // Pitch follows the time scale, so at half speed the sound plays at half pitch.
    source->pitch = engine().time().timeScale;
    source->PlayOneShot(clip, 1);
  }
}

void Ironsights::updateFieldOfView(const Parts& parts, float deltaTime) {
  if (aimed) {
    FovSmoothSpeed = 0.09f;
    // This is never null here: aimAllowed() refuses to aim without a weapon, and `aimed` was set
    // from the same Parts this frame.
    const WeaponBehavior& weapon = *parts.weapon;
    // The scope's field of view is the slider's; deadzone aiming keeps a wider view.
    if (PlayerPref::CurrentWeaponName == kScopedWeapon) {
      nextFov = static_cast<float>(PlayerPref::Fov);
    } else if (dzAiming) {
      nextFov = weapon.zoomFOVDz;
    } else {
      nextFov = weapon.zoomFOV;
    }
  } else {
    FovSmoothSpeed = 0.18f;
    // The player's field of view takes the place of the designed one; sprinting widens
    // it by as much as it widens the designed one.
    const DesktopSettings* desktop = engine().service<DesktopSettings>();
    // With the defaults 75 and 85, a player's setting of 90 sprints at 100. Without the settings
    // service the result is exactly sprintFov.
    const float unaimed = desktop != nullptr ? desktop->fieldOfView : defaultFov;
    nextFov = sprintingForward(parts) ? unaimed + (sprintFov - defaultFov) : unaimed;
  }
  // The smoothing runs before the camera check, so newFov keeps moving even while there is no main
  // camera.
  newFov = smoothDamp(newFov, nextFov, fovVelocity_, FovSmoothSpeed, deltaTime);
  Camera* main = Camera::main(engine());
  if (main == nullptr) {
    return;
  }
  main->fieldOfView = newFov;
  if (SceneObject* weaponCameraObject = main->object().findChild(kWeaponCamera)) {
    if (Camera* weaponCamera = weaponCameraObject->component<Camera>()) {
      // The gun is drawn with a narrower view that moves along with the main one: 75 gives 55 at
      // the default difference of 20.
      weaponCamera->fieldOfView = newFov - weaponCamFovDiff;
    }
  }
}

void Ironsights::updateBobAmounts(const Parts& parts, float smoothDelta) {
  const FPSRigidBodyWalker* walker = parts.walker;
  const BobAmounts* stance = &walkBob;
  if (aimed) {
    stance = &zoomBob;
  } else if (walker != nullptr && walker->sprintActive) {
    stance = &sprintBob;
  } else if (walker != nullptr && walker->crouched) {
    stance = &crouchBob;
  } else if (walker != nullptr && walker->prone) {
    stance = &proneBob;
  }
  // The amounts move by at most 1 per second, so going from the walking 0.11 to the aimed 0.0075
  // takes about a tenth of a second. A negative frame time is treated as zero.
  const float step = smoothDelta > 0 ? smoothDelta : 0;
  HBamt = moveTowards(HBamt, stance->vertical, step);
  HPamt = moveTowards(HPamt, stance->pitch, step);
  HRamt = moveTowards(HRamt, stance->roll, step);
  HYamt = moveTowards(HYamt, stance->yaw, step);
  GBamt = moveTowards(GBamt, stance->horizontal, step);
  // The side-to-side sway takes two steps; in water both are slower.
  const bool swimming = walker != nullptr && walker->swimming;
  VerticalBob* vertical = object().component<VerticalBob>();
  if (vertical != nullptr) {
    // Walking at speed 12 gives 12 here and 6 for the sideways bob; swimming makes them 6 and 3.
    vertical->bobbingSpeed = stance->speed * (swimming ? 0.5f : 1.0f);
    vertical->bobbingAmount = HBamt;
    vertical->pitchingAmount = HPamt;
    vertical->rollingAmount = HRamt;
    vertical->yawingAmount = HYamt;
  }
  if (HorizontalBob* horizontal = object().component<HorizontalBob>()) {
    horizontal->bobbingSpeed = stance->speed * (swimming ? 0.25f : 0.5f);
    horizontal->bobbingAmount = GBamt;
  }
  // The head bob's angles tilt the view (the rig scales them by the noise bob).
  if (vertical != nullptr) {
    if (Camera* main = Camera::main(engine())) {
      if (CameraControl* rig = main->object().component<CameraControl>()) {
        rig->bobAngles = Vec3(vertical->bobPitch, vertical->bobYaw, vertical->bobRoll);
      }
    }
  }
}

void Ironsights::updatePerlinBob(const Parts& parts, float now) {
  const FPSRigidBodyWalker* walker = parts.walker;
  const auto stance = static_cast<size_t>(
      perlinStance(aimed, walker != nullptr && walker->sprintActive,
                   walker != nullptr && walker->crouched, walker != nullptr && walker->prone));
  weaponPerlinAmt = 1;
  // The stance must exist in all four tables, because all four are indexed below.
  const bool listed = stance < perlinFactors.size() && stance < CamBobAmts.size() &&
                      stance < perlinScales.size() && stance < perlinSpeeds.size();
  if (!usePerlinNoise || !listed) {
    // Factors of one leave the bob as it is, so switching the noise off does not switch the bob
    // off.
    perlinHeight = 1;
    perlinWidth = 1;
    camBobPerlinAmt = Vec3(1);
    return;
  }
  const float f = perlinFactors[stance];
  const float s = perlinScales[stance];
  const float v = perlinSpeeds[stance];
  camBobPerlinAmt = CamBobAmts[stance];
  if (parts.weapon != nullptr && stance < parts.weapon->perlinBobAmts.size()) {
    weaponPerlinAmt = parts.weapon->perlinBobAmts[stance];
  }
  // The share f of the bob follows the noise and the rest stays constant. Walking with f 0.5 and s
  // 2, a noise value of 0 gives 0.5, 0.5 gives 1 and 1 gives 1.5. Swapping the arguments for the
  // width samples another line of the noise, so the two vary independently.
  perlinHeight = s * perlinNoise(0, now * v) * f + (1 - f);
  perlinWidth = s * perlinNoise(now * v, 0) * f + (1 - f);
}

void Ironsights::updateGunPosition(const Parts& parts, float now, float deltaTime) {
  WeaponBehavior* weapon = parts.weapon;
  if (weapon == nullptr) {
    return;
  }
  const FPSRigidBodyWalker* walker = parts.walker;
  const bool swimming = walker != nullptr && walker->swimming;
  const bool sprinting = sprintingForward(parts);
  const float inputX = walker != nullptr ? walker->inputX : 0;

  // Breathing sway: smaller in the sights, larger treading water.
  float idleAmt = 0.0012f * weapon->idleSwayAmt;
  if (aimed && isGun(*weapon)) {
    idleAmt = 0.0005f * weapon->zoomIdleSwayAmt;
  } else if (swimming) {
    idleAmt = 0.003f * weapon->swimIdleSwayAmt;
  }
  // The two rates differ, so the gun wanders along a changing curve instead of back and forth on
  // one line.
  const float idleX = std::sin(now * 1.25f) * idleAmt;
  const float idleY = std::sin(now * 1.5f) * idleAmt;

  // The strafe lean.
  float strafeTarget = aimed ? weapon->strafeSideZoom : weapon->strafeSideUnzoom;
  if (reloading) {
    strafeTarget = 0;
  }
  // Only the share eases; inputX acts at once and is smoothed later with the whole position. Full
  // strafe at a share of 0.5 shifts the target by 0.05.
  strafeSideAmt = moveTowards(strafeSideAmt, strafeTarget, 16 * deltaTime);
  const float strafe = inputX * 0.1f * strafeSideAmt;

  // The head bob read back for the gun, scaled by the noise bob.
  const VerticalBob* vertical = object().component<VerticalBob>();
  const HorizontalBob* horizontal = object().component<HorizontalBob>();
  const float noise = perlinWidth * weaponPerlinAmt;
  float sideTarget = horizontal != nullptr ? horizontal->dampOrg * noise : 0;
  float upTarget = 0;
  if (vertical != nullptr && walker != nullptr) {
    // Only the bob's distance from the walker's midPos may move the gun, so without a walker to
    // supply it the upward bob stays zero.
    upTarget = (vertical->dampOrg - walker->midPos) * noise;
  }
  if (sprinting) {
    sideTarget *= gunRunSide;
    upTarget *= gunRunUp;
  }
  sideBob_ = smoothDamp(sideBob_, sideTarget, sideBobVelocity_, bobDampSpeed, deltaTime);
  upBob_ = smoothDamp(upBob_, upTarget, upBobVelocity_, bobDampSpeed, deltaTime);

  kickBackAmt = smoothDamp(kickBackAmt, aimed ? weapon->kickBackAmtZoom : weapon->kickBackAmtUnzoom,
                           kickBackVelocity_, 0.25f, deltaTime);

  const float lowered = jumpAmt + switchMove;
  if (aimed) {
    // The unaimed branch sets only the depth time, so yDampSpeed keeps its last value there.
    yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
  } else {
    zDampSpeed = 0.1f;
  }
  // Deadzone aiming takes the other branch: the view zooms, but the gun stays at its hip or sprint
  // position with the full sway.
  if (aimed && !dzAiming) {
    // The sights on the view's axis (or the backstab pose), the lag and lean held small.
    const bool backstab = canBackstab;
    horizontalGunPosAmt = backstab ? weapon->weaponBackstabXPosition : weapon->weaponZoomXPosition;
    gunup = backstab ? weapon->weaponBackstabYPosition : weapon->weaponZoomYPosition;
    const float depth = backstab ? weapon->weaponBackstabZPosition : weapon->weaponZoomZPosition;
    gunTarget = Vec3(strafe + sideBob_ + idleX + horizontalGunPosAmt + side / 1.5f,
                     upBob_ + idleY + gunup + raise / 1.5f + lowered, depth + kickBackAmt);
  } else {
    float depth = weapon->weaponUnzoomZPosition;
    horizontalGunPosAmt = weapon->weaponUnzoomXPosition;
    gunup = weapon->weaponUnzoomYPosition;
    if (sprinting) {
      horizontalGunPosAmt = weapon->weaponSprintXPosition;
      gunup = weapon->weaponSprintYPosition;
      depth = weapon->weaponSprintZPosition;
    }
    // Each walking step pushes the gun along its depth (not lying down).
    if (vertical != nullptr && !(walker != nullptr && walker->prone)) {
      // With zBobWalk 1, a step timer of 3 adds 0.009.
      depth += zBobWalk * vertical->timer * 0.003f;
    }
    gunTarget = Vec3(strafe + sideBob_ + idleX + horizontalGunPosAmt + side,
                     upBob_ + idleY + gunup + raise + lowered, depth + kickBackAmt);
  }

  // The first weapon seen is put straight in place. Later ones start from where the previous
  // weapon was, since gunPosition is shared between weapons.
  if (!gunPlaced_) {
    gunPosition = gunTarget;
    gunVelocity_ = Vec3(0);
    gunPlaced_ = true;
  } else {
    gunPosition.x = smoothDamp(gunPosition.x, gunTarget.x, gunVelocity_.x, yDampSpeed, deltaTime);
    gunPosition.y = smoothDamp(gunPosition.y, gunTarget.y, gunVelocity_.y, yDampSpeed, deltaTime);
    gunPosition.z = smoothDamp(gunPosition.z, gunTarget.z, gunVelocity_.z, zDampSpeed, deltaTime);
  }
  weapon->transform().setLocalPosition(gunPosition);
}

// At 0 every press counts as a hold, at 999 seconds practically none does, and `both` draws the
// line at 0.4 seconds.
float Ironsights::zoomDelay() const {
  switch (zoomMode) {
    case ZoomType::hold:
      return 0;
    case ZoomType::toggle:
      return 999;
    case ZoomType::both:
      break;
  }
  return 0.4f;
}

// Names must match exactly, and numbers must be integers: "toggle" and 1 both give toggle, 1.0 is
// refused. On failure `out` is left untouched.
bool readJson(const Json& j, ZoomType& out, ReadContext& ctx) {
  static constexpr struct {
    const char* name;
    ZoomType type;
  } kTypes[] = {{"hold", ZoomType::hold}, {"toggle", ZoomType::toggle}, {"both", ZoomType::both}};
  for (const auto& t : kTypes) {
    if ((j.is_string() && j.get<std::string>() == t.name) ||
        (j.is_number_integer() && j.get<int>() == static_cast<int>(t.type))) {
      out = t.type;
      return true;
    }
  }
  ctx.failHere("expected a zoom mode: \"hold\", \"toggle\" or \"both\"");
  return false;
}

// Writes the name even if the mode was read as a number, so 1 comes back as "toggle".
Json writeJson(const ZoomType& mode) {
  switch (mode) {
    case ZoomType::hold:
      return "hold";
    case ZoomType::toggle:
      return "toggle";
    case ZoomType::both:
      break;
  }
  return "both";
}

}  // namespace rl
