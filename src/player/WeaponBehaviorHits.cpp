/*
 * Carries out what a shot does once its ray has met something, and runs the visuals of the gun.
 * HitObject pushes the struck body, offers the damage to the receivers of its layer, then shows
 * impact effects. showMuzzleFlash lights the flash and hands it to the fadeMuzzleFlash sequence,
 * while barrelSmoke and ejectShell are sequences that may wait before they act. updateWeaponRoll
 * works per frame and composes its turn with whatever pose other code gave the model. They reach
 * the player through currentRig, whose pieces may be null and are checked before use.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HitReceivers.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "player/VisibleBody.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponBehaviorRig.h"
#include "player/WeaponEffects.h"
#include "player/WeaponPivot.h"
#include "state/GameLayers.h"

namespace rl {

// What a shot ray's hit does, and the visuals of a gun shot (muzzle flash, smoke, shells,
// the weapon's roll).

namespace {

/// Physics layers that decide what a hit does.
constexpr int kSceneryLayer = GameLayers::kScenery;
constexpr int kBreakableLayer = GameLayers::kBreakable;
constexpr int kCharacterLayer = GameLayers::kCharacterHit;
constexpr int kSuiciderLayer = GameLayers::kSuicider;
constexpr int kHostageDebugLayer = GameLayers::kHostageDebug;

/// Flesh impacts one shot shows at most (a shotgun's pellets in one body).
constexpr int kFleshImpactsPerShot = 3;
/// How far in front of a body its flesh impact shows, toward the shooter.
constexpr float kFleshImpactLift = 0.2f;
/// The muzzle light's brightness at the shot.
constexpr float kMuzzleLightIntensity = 8;
/// The barrel smoke starts this long after the shot that sets it off.
constexpr float kBarrelSmokeWait = 0.45f;
/// The barrel smokes only this long after the last shot, unless fire is let go.
constexpr float kBarrelSmokeAfterShot = 0.1f;

/// Tints every renderer of the muzzle flash (the flash may be several crossed quads).
void tintRenderers(SceneObject& object, const Color& color) {
  // Matching by dynamic_cast also catches classes derived from Renderer. The recursion gives the
  // whole hierarchy one colour, which lets the fade read the colour back from a single renderer.
  for (const auto& component : object.allComponents()) {
    if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
      renderer->material().color = color;
    }
  }
  for (Transform* child : object.transform().children()) {
    tintRenderers(child->object(), color);
  }
}

// Maps an Euler angle from 0..360 to a signed one: 350 becomes -10, while 180 stays 180. Without
// it a slight tilt to one side would count as almost a full turn.
float signedDegrees(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

// A second cast through water still pushes and damages; it only skips the effects at the end.
// Damage is settled before the layer switch, because the receivers there take damageAmt.
void WeaponBehavior::HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast) {
  if (hit.collider == nullptr) {
    return;
  }
  SceneObject& target = hit.collider->object();
  const Rig parts = currentRig();

  // Only bodies under gravity are pushed. Dividing by the step keeps force times step constant: a
  // force of 200 gives a factor of 100 at a 0.02 s step and 200 at 0.01 s, both worth 2 over one
  // step.
  if (RigidBody* body = hit.rigidbody; body != nullptr && body->useGravity) {
    const float step = engine().time().fixedDeltaTime;
    body->AddForceAtPosition(directionArg * (static_cast<float>(force) / (step * 100)), hit.point);
  }

  // A weapon with its own swing delay keeps its own damage even while meleeActive is set;
  // offhandMeleeDamage applies only to the quick attack of a weapon without one.
  const bool quickMelee = meleeActive && meleeSwingDelay <= 0;
  damageAmt = quickMelee ? offhandMeleeDamage : static_cast<float>(damage);

  const auto reportHit = [&parts] {
    if (parts.vitals != nullptr) {
      parts.vitals->UpdateHitTime();
    }
  };
  const HitReceivers& receivers = hitReceivers();
  switch (target.layer()) {
    case kSceneryLayer:
      // Asked apart from the receivers below, so an accepted fall does not keep them from being
      // tried.
      if (receivers.appleFall(target, damageAmt)) {
        reportHit();
      }
      // The chain stops at the first receiver that accepts: a target taken as breakable is not
      // offered to the explosive or mine receivers, and the hit is reported once.
      if (receivers.breakable(target, damageAmt) || receivers.explosive(target, damageAmt) ||
          receivers.mine(target, damageAmt)) {
        reportHit();
      }
      break;
    case kBreakableLayer:
      if (receivers.breakable(target, damageAmt)) {
        reportHit();
      }
      break;
    case kCharacterLayer: {
      // The attacker's position is the camera's, not the weapon's, and falls back to the origin
      // when there is no camera. The attacker itself is the weapon's transform.
      const CharacterShot shot{
          .damage = damageAmt,
          .attackDir = directionArg,
          .attackerPos = parts.camera != nullptr ? parts.camera->transform().position() : Vec3(0),
          .attacker = &transform(),
      };
      // Character, location and hostage are tried independently, so one ray can be accepted by
      // several of them. The hostage receiver gets the root of the hierarchy rather than the part
      // that was struck.
      if (receivers.character(target, shot)) {
        reportHit();
      }
      if (receivers.location(target, shot)) {
        reportHit();
      }
      if (receivers.hostage(target.root())) {
        reportHit();
      }
      // A computer target takes the shot without the hit marker.
      receivers.computer(target);
      break;
    }
    case kSuiciderLayer:
      if (receivers.suicide(target)) {
        reportHit();
      }
      break;
    case kHostageDebugLayer:
      Log::info("Die Hostage");
      break;
    default:
      break;
  }

  // The second cast through water already had its surface's effects at the water.
  if (isSecondCast) {
    return;
  }
  WeaponEffects* effects = parts.effects();
  if (effects == nullptr) {
    return;
  }
  // Wider than quickMelee above: the swing of a true melee weapon counts here too, so both kinds
  // of blow get melee impacts and marks.
  const bool meleeHit = meleeActive || meleeSwingDelay > 0;
  if (target.compareTag("Flesh")) {
    // The count runs across the pellets of a shot. If eight pellets strike flesh, all eight have
    // already dealt their damage above, but only the first three show an impact.
    ++hitCount;
    if (hitCount > kFleshImpactsPerShot) {
      return;
    }
    // Moving back against the view direction brings the impact out of the body toward the shooter.
    // Without a camera the vector is zero and the impact sits at the hit point itself.
    const Vec3 toward = parts.camera != nullptr ? parts.camera->transform().forward() : Vec3(0);
    effects->ImpactEffects(*hit.collider, hit.point - toward * kFleshImpactLift, false, meleeHit,
                           hit.normal);
    // Flesh leaves here, before the bullet marks, so bodies get an impact but no mark.
    return;
  }
  effects->ImpactEffects(*hit.collider, hit.point, false, meleeHit, hit.normal);
  // Trigger colliders show the impact but take no mark.
  if (!hit.collider->isTrigger) {
    effects->BulletMarks(hit, meleeHit);
  }
}

// The z offset follows the weapon's look direction, while x and y follow the camera's axes and are
// dropped in the aimed form. Without a main camera the emitter stays where it was.
void WeaponBehavior::placeSmoke(ParticleSystem& smoke, const Vec3& offset, bool aimedForm) const {
  Camera* camera = Camera::main(engine());
  if (camera == nullptr) {
    return;
  }
  const Transform& view = camera->transform();
  Vec3 at = view.position() + view.forward() * smokeForward + weaponLookDirection * offset.z;
  if (!aimedForm) {
    at += view.right() * offset.x + view.up() * offset.y;
  }
  smoke.transform().setPosition(at);
}

void WeaponBehavior::showMuzzleFlash() {
  const Rig parts = currentRig();
  const bool underWater = parts.headUnderWater();
  // Under water the light and smoke are left out; the flash still shows, in the water's tint when
  // the inventory is there to supply it.
  if (!underWater) {
    if (Light* light = muzzleLight.get()) {
      light->intensity = kMuzzleLightIntensity;
      light->setEnabled(true);
    }
    if (ParticleSystem* smoke = muzzleSmokeParticles.get(); smoke != nullptr && useMuzzleSmoke) {
      // Position and alpha are set before Emit so that they apply to the particles of this very
      // shot.
      placeSmoke(*smoke, muzzleSmokeOffset, parts.zoomed());
      smoke->startColor.a = muzzleSmokeAlpha;
      smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
    }
  }
  SceneObject* flash = muzzleFlash.get();
  if (flash == nullptr) {
    return;
  }
  Random& random = engine().random();
  Color tint;
  if (underWater && parts.weapons != nullptr) {
    const Vec3& water = parts.weapons->waterMuzzleFlashColor;
    tint = Color{water.x, water.y, water.z, 1};
  }
  // The fade takes its starting opacity from this member, so it must be set before the sequence
  // starts. At the default reduction of 6.5 a second, an opacity of 0.45 lasts about 0.07 s.
  muzzleFlashAlpha_ = random.range(0.4f, 0.5f);
  tint.a = muzzleFlashAlpha_;
  tintRenderers(*flash, tint);
  Vec3 turn = flash->transform().localEulerAngles();
  // A random turn about the flash's own z axis keeps successive shots from looking alike.
  turn.z = random.range(0.0f, 360.0f);
  flash->transform().setLocalEulerAngles(turn);
  flash->setActive(true);
  // A fade left from the previous shot must end first, or two sequences would both lower the same
  // opacity and the flash would vanish too soon.
  stopSequence(muzzleFlashSequence_);
  muzzleFlashSequence_ = startSequence(fadeMuzzleFlash());
}

Sequence WeaponBehavior::fadeMuzzleFlash() {
  // The floor keeps the light's ratio below from dividing by zero.
  const float startAlpha = std::max(muzzleFlashAlpha_, 1e-3f);
  while (muzzleFlashAlpha_ > 0) {
    // Waiting first leaves the flash at full strength until the next frame. From 0.45 at 60 frames
    // a second and a reduction of 6.5, opacity goes 0.342, 0.233, 0.125, 0.017 and then below
    // zero, ending the loop on the fifth step.
    co_await nextFrame();
    muzzleFlashAlpha_ -= muzzleFlashReduction * engine().time().deltaTime;
    const float alpha = std::max(muzzleFlashAlpha_, 0.0f);
    // The references are resolved anew after each wait, since the flash or light may have gone
    // meanwhile.
    if (SceneObject* flash = muzzleFlash.get()) {
      Color tint;
      // The colour is read back and only its alpha replaced, so an underwater tint survives the
      // fade.
      if (Renderer* renderer = flash->componentInChildren<Renderer>(true)) {
        tint = renderer->material().color;
      }
      tint.a = alpha;
      tintRenderers(*flash, tint);
    }
    if (Light* light = muzzleLight.get()) {
      light->intensity = kMuzzleLightIntensity * alpha / startAlpha;
    }
  }
  if (SceneObject* flash = muzzleFlash.get()) {
    flash->setActive(false);
  }
  if (Light* light = muzzleLight.get()) {
    light->setEnabled(false);
  }
  muzzleFlashSequence_ = 0;
}

Sequence WeaponBehavior::barrelSmoke() {
  const double now = engine().time().time;
  // The time check keeps runs from overlapping: shots fired while one is waiting or smoking start
  // no other. With the default barrelSmokeShots of 5, the fifth shot of a run is the first that
  // can pass.
  if (bulletsJustFired < barrelSmokeShots || now < barrelSmokeUntil_ || !barrelSmokeParticles) {
    co_return;
  }
  // The smoke rises once the barrel has had a moment to heat, for barrelSmokeDuration.
  barrelSmokeUntil_ = now + kBarrelSmokeWait + barrelSmokeDuration;
  // The end time already includes this wait. With the default duration of 0.35 s, smoke can appear
  // from 0.45 s to 0.80 s after the shot.
  co_await wait(kBarrelSmokeWait);
  while (engine().time().time < barrelSmokeUntil_) {
    const Rig parts = currentRig();
    const bool sprinting = parts.walker != nullptr && parts.walker->sprintActive;
    const bool offhandThrow = parts.weapons != nullptr && parts.weapons->offhandThrowActive;
    // Any of these ends the run for good rather than pausing it.
    if (meleeActive || sprinting || offhandThrow) {
      break;
    }
    // Missing controls count as a released trigger.
    const bool fireReleased = parts.input == nullptr || !parts.input->fireHold;
    const bool pausedFiring = engine().time().time - shootStartTime > kBarrelSmokeAfterShot;
    ParticleSystem* smoke = barrelSmokeParticles.get();
    if (smoke == nullptr) {
      break;
    }
    if (fireReleased || reloadRunning() || pausedFiring) {
      WeaponPivot* pivot = object().componentInParent<WeaponPivot>();
      const bool deadzoneZooming = pivot != nullptr && pivot->deadzoneZooming;
      // With dead-zone zooming the gun may point away from the view's axis, so the full offset is
      // used even though the player is aiming.
      placeSmoke(*smoke, barrelSmokeOffset, parts.zoomed() && !deadzoneZooming);
      smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
    }
    co_await nextFrame();
  }
  // Clearing the time also matters after an early break: it lets the next qualifying shot start a
  // new run without waiting out the old one.
  barrelSmokeUntil_ = 0;
  barrelSmokeSequence_ = 0;
}

Sequence WeaponBehavior::ejectShell() {
  if (shellEjectDelay > 0) {
    co_await wait(shellEjectDelay);
  }
  // Looked up after the delay, so the shell leaves according to the view and aim of that moment,
  // not those of the shot.
  const Rig parts = currentRig();
  const bool thirdPerson = parts.thirdPerson();
  WeaponPivot* pivot = object().componentInParent<WeaponPivot>();
  const bool deadzoneZooming = pivot != nullptr && pivot->deadzoneZooming;
  const bool deadzoneAiming = pivot != nullptr && !pivot->noDeadzoneAiming;

  SceneObject* point = nullptr;
  // In third person the shell comes from the visible body's gun, at its "ShellPort" child or else
  // at the gun itself. With no such gun the point stays null and no shell is spawned.
  if (thirdPerson) {
    VisibleBody* body = parts.player != nullptr ? parts.player->component<VisibleBody>() : nullptr;
    if (SceneObject* gun = body != nullptr ? body->weaponMesh.get() : nullptr) {
      SceneObject* port = gun->findChild("ShellPort");
      point = port != nullptr ? port : gun;
    }
  } else if (parts.zoomed() && !deadzoneZooming && shellEjectPositionZoom) {
    point = shellEjectPositionZoom.get();
  } else {
    point = shellEjectPosition.get();
  }
  VellObjectPool* pool = VellObjectPool::instance(engine());
  if (point == nullptr || pool == nullptr) {
    co_return;
  }
  const Transform& from = point->transform();
  SceneObject* shell = pool->SpawnPooledObjs(shellRBPoolIndex, from.position(), from.rotation());
  if (shell == nullptr) {
    co_return;
  }
  shell->transform().setParent(from.parent(), true);
  // Only x decides the size class. In third person a scale of 1 doubles to 2, while a scale of 4
  // shrinks to 3.
  const bool smallShell = shellScale.x <= 3;
  Vec3 scale = shellScale;
  if (thirdPerson) {
    scale *= smallShell ? 2.0f : 0.75f;
  }
  shell->transform().setLocalScale(scale);

  Random& random = engine().random();
  // Drawn in separate statements because the evaluation order of constructor arguments is not
  // fixed, which could swap the draws between axes.
  const float r1 = random.value();
  const float r2 = random.value();
  const float r3 = random.value();
  // Each axis varies by its own share: with the defaults, side is 0.7 to 1.1, up 0.45 to 0.825 and
  // forward 0.04 to 0.06.
  const Vec3 local(shellSide * (0.7f + 0.4f * r1), shellUp * (0.6f + 0.5f * r2),
                   shellForward * (0.4f + 0.2f * r3));
  const float push = shellForce * (thirdPerson && smallShell ? 1.5f : 1.0f);
  if (RigidBody* body = shell->component<RigidBody>()) {
    // The push is delivered over the next physics step, so the shell's own start, which
    // clears what motion the pooled shell still had, leaves it.
    const float step = std::max(engine().time().fixedDeltaTime, 1e-4f);
    body->AddForce(transform().transformDirection(local) * push / step, ForceMode::Force);
  }
  if (ShellEjection* ejection = shell->component<ShellEjection>()) {
    ShellLaunch launch{.shellRotateUp = shellRotateUp,
                       .shellRotateSide = shellRotateSide,
                       .shellDuration = shellDuration,
                       .shellRBPoolIndex = shellRBPoolIndex};
    // In third person the launch keeps its default parent time. Otherwise bullet time takes
    // precedence over dead-zone aiming, and that over the normal time.
    if (parts.weapons != nullptr && !thirdPerson) {
      const bool bulletTime = parts.vitals != nullptr && parts.vitals->bulletTimeActive;
      launch.shellParentTime = bulletTime       ? parts.weapons->shellBtParentTime
                               : deadzoneAiming ? parts.weapons->shellDzParentTime
                                                : parts.weapons->shellParentTime;
    }
    ejection->InitializeShell(launch);
  }
}

void WeaponBehavior::updateWeaponRoll(float deltaTime) {
  WeaponPivot* pivot = object().componentInParent<WeaponPivot>();
  // The roll is left out while dead-zone aiming is in use. A zero time step is refused too, as the
  // smoothing needs time to have passed.
  if (!doWeaponRoll || (pivot != nullptr && !pivot->noDeadzoneAiming) || deltaTime <= 0) {
    return;
  }
  SceneObject* model = weaponMesh.get();
  if (model == nullptr && transform().childCount() > 0) {
    model = &transform().child(0)->object();
  }
  if (model == nullptr) {
    return;
  }
  Transform& mesh = model->transform();
  // A different model starts from a clean state, so the old angle, speed and muzzle point do not
  // carry over.
  if (roll_.model != &mesh) {
    roll_ = WeaponRoll{};
    roll_.model = &mesh;
  }
  // Whatever moved the model since the last roll (a clip, the inventory) sets its pose.
  if (!roll_.posed || mesh.localPosition() != roll_.writtenPosition ||
      mesh.localRotation() != roll_.writtenRotation) {
    // The pose just found becomes the new base, without any roll. Taking it when nothing else had
    // moved the model would add the last roll to the base and make the turn build up frame after
    // frame.
    roll_.basePosition = mesh.localPosition();
    roll_.baseRotation = mesh.localRotation();
    if (!roll_.posed) {
      // The muzzle is measured once per model, in the model's own space, so it stays valid however
      // the model moves. If it is not below the model, the defaults apply: a turn about the
      // model's origin and its z axis.
      const SceneObject* muzzle = muzzleFlash ? muzzleFlash.get() : model->findChild("Muzzle");
      if (muzzle != nullptr && muzzle->transform().isChildOf(mesh)) {
        roll_.muzzlePoint = mesh.inverseTransformPoint(muzzle->transform().position());
        roll_.muzzleAxis = mesh.inverseTransformDirection(muzzle->transform().forward());
      }
      roll_.posed = true;
    }
  }

  const Rig parts = currentRig();
  const bool aiming = parts.zoomed();
  const bool blocking = aiming && zoomIsBlock;
  float pose = blocking ? blockRoll : 0;
  // The block pose is dropped between shots, so a strike from the block is not held at the block's
  // angle.
  if (inFireInterval(engine().time().time)) {
    pose = 0;
  }
  const float rollSpeed = aiming && melee ? 0.2f : rollSmoothSpeed;
  const float strafeInput = parts.walker != nullptr ? parts.walker->inputX : 0;
  // The share is capped at 1 so that a long frame lands on the input instead of overshooting: at
  // 60 frames a second it closes about 12% of the gap, and from 1/7 s upward all of it.
  roll_.strafe += (strafeInput - roll_.strafe) * std::min(7 * deltaTime, 1.0f);

  float target = pose * rollSpeed;
  // Ordinary aiming adds no sway, strafe or bob; a weapon that blocks with the zoom control keeps
  // them.
  if (!aiming || zoomIsBlock) {
    const float side = parts.sights != nullptr ? parts.sights->side : 0;
    SceneObject* bob = pivot != nullptr ? pivot->object().parent() : nullptr;
    const float pivotRoll =
        bob != nullptr ? signedDegrees(bob->transform().localEulerAngles().z) : 0;
    const float sideBob = parts.sideBob != nullptr ? parts.sideBob->dampOrg : 0;
    const bool reloading = parts.sights != nullptr && parts.sights->reloading;
    float bobRoll = walkRollBob;
    if (parts.walker != nullptr && parts.walker->sprintActive) {
      bobRoll = sprintRollBob;
    } else if (aiming && !reloading) {
      // Reached only by a blocking weapon, since other aimed weapons skip this whole block.
      // Sprinting takes precedence over it.
      bobRoll = zoomRollBob;
    }
    target += side * rollSwayAmt + pivotRoll - roll_.strafe * strafeRoll - 2.5f * sideBob * bobRoll;
  }
  // The factor is 1 at 60 frames a second, where a blockRoll of 30 at speed 0.15 asks for 4.5
  // degrees. The kick is added after the scaling, so the frame time does not alter its size here.
  target = target * 60 * deltaTime + rollKick;
  // The kick of the last shot dies away.
  rollKick -= rollKick * std::min(8 * deltaTime, 1.0f);
  roll_.angle = smoothDamp(roll_.angle, target, roll_.velocity, rollSmoothSpeed, deltaTime);

  // Turn about the muzzle's axis, in the model's parent space.
  const Vec3 axisLocal =
      glm::length(roll_.muzzleAxis) > 1e-6f ? glm::normalize(roll_.muzzleAxis) : kForward;
  const Vec3 axis = roll_.baseRotation * axisLocal;
  // The muzzle point is scaled, turned and moved into the parent's space, because the local
  // position and rotation written below are expressed there.
  const Vec3 centre =
      roll_.basePosition + roll_.baseRotation * (mesh.localScale() * roll_.muzzlePoint);
  const Quat turn = glm::angleAxis(glm::radians(roll_.angle), axis);
  roll_.writtenRotation = turn * roll_.baseRotation;
  // Swinging the position around the centre along with the rotation keeps the muzzle in place
  // while the rest of the gun turns about it. At an angle of zero this gives the base pose back.
  roll_.writtenPosition = centre + turn * (roll_.basePosition - centre);
  mesh.setLocalRotation(roll_.writtenRotation);
  mesh.setLocalPosition(roll_.writtenPosition);
  // Read back, so a rounding in the transform does not look like another writer.
  roll_.writtenRotation = mesh.localRotation();
  roll_.writtenPosition = mesh.localPosition();
}

}  // namespace rl
