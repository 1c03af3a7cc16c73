#include "player/WeaponBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "enemies/GrenadeObject.h"
#include "mission/GP_manager.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/VisibleBody.h"
#include "player/WeaponBehaviorRig.h"
#include "player/WeaponEffects.h"
#include "state/GameLayers.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"

namespace rl {

// Firing, reloading and the shot's rays; hit resolution and the shot visuals live in
// WeaponBehaviorHits.cpp.

namespace {

constexpr int kWaterLayer = GameLayers::kWater;
// The weapon's aim is taken at a point this far along its holder's forward axis.
constexpr float kLookPointDistance = 20;
// The player's eye above the player's origin, and the aim point's distance on a miss.
constexpr float kEyeHeight = 0.8f;
constexpr float kAimMissDistance = 20;
// The audio clock is sampled this often while fire is let go, to tell a stalled device.
constexpr float kAudioSampleInterval = 2;
// A level's first seconds: no reloads, and drawing a weapon does not restart its timers.
constexpr double kLevelSettleTime = 2;
// A shot is refused while the shot clock is within this share of fireRate of the last.
constexpr double kEarlyShotShare = 0.8;
// bulletsJustFired falls back to 0 this long after fireRate has passed since a shot.
constexpr float kBurstRestTime = 0.2f;
// A sprint with a movement input past this refuses a reload.
constexpr float kSprintReloadInput = 0.75f;
// Muzzle-flash fade rates by firing mode.
constexpr float kFlashFadeAutomatic = 6.5f;
constexpr float kFlashFadeSingle = 3.5f;
constexpr float kFlashFadePellets = 2;
// Thrown objects: the longest spin and the fuse's extra time after the throw.
constexpr float kThrownSpinCap = 10;
constexpr float kFuseExtraTime = 0.2f;
// Melee: the swing's speeds (left, right), the quick blow while sprinting and the blow's
// radius as a share of the player's body.
constexpr float kLeftSwingSpeed = 1.6f;
constexpr float kRightSwingSpeed = 1.7f;
constexpr float kSprintMeleeDelay = 0.15f;
constexpr float kMeleeRadiusShare = 0.3f;
// Offhand throws draw faster.
constexpr float kOffhandReadyShare = 0.4f;
// Camera kick: the share of the way the camera turns toward the kick per shot.
constexpr float kCameraKickShare = 0.1f;

constexpr std::string_view kScopedGunName = "Sniper";
constexpr std::string_view kWaterTag = "Water";
constexpr const char* kManagerName = "GP_Manager";
constexpr const char* kPistolReloadMotion = "CameraReloadPistol";
constexpr const char* kRifleReloadMotion = "CameraReloadAK47";
constexpr const char* kSmgReloadMotion = "CameraReloadMP5";
constexpr const char* kShellReloadMotion = "CameraReloadSingle";

/// Sets a value for the rest of a scope and then puts the one before back.
template <class T>
class Scoped {
 public:
  Scoped(T& slot, T value) : slot_(slot), before_(slot) { slot_ = value; }
  ~Scoped() { slot_ = before_; }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  T& slot_;
  T before_;
};

/// Plays a clip the animation lists; a weapon without it simply does not move.
AnimationState* playIfListed(Animation* anim, std::string_view clip) {
  if (anim == nullptr) {
    return nullptr;
  }
  for (const AnimationClipInfo& info : anim->clips) {
    if (info.name == clip) {
      anim->Play(clip);
      return anim->state(clip);
    }
  }
  return nullptr;
}

void playCameraMotion(Camera* camera, std::string_view clip) {
  if (camera != nullptr) {
    playIfListed(camera->object().component<Animation>(), clip);
  }
}

}  // namespace

namespace {

/// Lights the thrown grenade's fuse: `seconds` from now (its copy came out of the pool just
/// now, so it starts counting again).
void setThrownFuse(SceneObject& thrown, float seconds) {
  if (GrenadeObject* fuse = thrown.component<GrenadeObject>()) {
    fuse->fuseTimeAmt = seconds;
    fuse->startTime = static_cast<float>(thrown.engine().time().time);
  }
}

}  // namespace

WeaponBehavior::Rig WeaponBehavior::findRig(Engine& engine) {
  Rig rig;
  rig.camera = Camera::main(engine);
  rig.control = CameraControl::main(engine);
  rig.player = rig.control ? rig.control->playerObj.get() : nullptr;
  if (rig.player != nullptr) {
    rig.vitals = rig.player->component<FPSPlayer>();
    rig.walker = rig.player->component<FPSRigidBodyWalker>();
    rig.input = rig.player->component<InputControl>();
    rig.sights = rig.player->component<Ironsights>();
    rig.sideBob = rig.player->component<HorizontalBob>();
  }
  rig.weapons = rig.control ? rig.control->weapons() : nullptr;
  return rig;
}

WeaponBehavior::Rig WeaponBehavior::currentRig() {
  return shotRig_ != nullptr ? *shotRig_ : findRig(engine());
}

int WeaponBehavior::upgraded(float value, int level) {
  return static_cast<int>(value + value * 0.1f * static_cast<float>(level - 1));
}

bool WeaponBehavior::singleShotMode() const {
  return fireModeSelectable ? semiAutoSelected : semiAuto;
}

bool WeaponBehavior::burstMode() const {
  return !singleShotMode() && (burstFire || (fireModeSelectable && burstAndAuto));
}

// ---- start-up ---------------------------------------------------------------------------

void WeaponBehavior::awake() {}

void WeaponBehavior::start() {
  shootStartTime = -1;
  if (PlayerPref::is_apply_chang) {
    SceneObject* manager = engine().find(kManagerName);
    Ob_GPmanaer = manager ? manager->component<GP_manager>() : nullptr;
  }

  // The shop's upgrade level raises damage, force and range (spread, rate and magazine
  // stay). A grenade's level 0 keeps the scene values; a gun's level 1 does.
  const Prefs* prefs = engine().service<Prefs>();
  if (prefs != nullptr && !unarmed && (IsGarnade || weaponNumber >= 2)) {
    const int level = IsGarnade ? prefs->getInt(StoredKeys::UpgradeGrenade, 0) + 1
                                : prefs->getInt(StoredKeys::upgrade(weaponNumber - 2), 0);
    damage = upgraded(static_cast<float>(damage), level);
    force = upgraded(static_cast<float>(force), level);
    range = static_cast<float>(upgraded(range, level));
  }

  bulletsLeft = meleeSwingDelay > 0 ? bulletsPerClip : std::clamp(bulletsLeft, 0, bulletsPerClip);
  if (projectileCount > 1) {
    muzzleFlashReduction = kFlashFadePellets;
  } else {
    muzzleFlashReduction = semiAuto ? kFlashFadeSingle : kFlashFadeAutomatic;
  }
  liquidMask = bulletMask & ~(1 << kWaterLayer);
  shotSpreadAmt = shotSpread;
  ammo = std::clamp(ammo, 0, maxAmmo);
  bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
  initialSilentShots = silentShots;

  // Two sources take turns with the fire sound so a scheduled shot never cuts the last
  // one short; a third plays everything else.
  std::vector<AudioSource*> sources = object().components<AudioSource>();
  while (sources.size() < 3) {
    AudioSource& added = object().addComponent<AudioSource>();
    added.playOnAwake = false;
    sources.push_back(&added);
  }
  fireSources_[0] = sources[0];
  fireSources_[1] = sources[1];
  otherSource_ = sources[2];
}

// ---- each frame -------------------------------------------------------------------------

void WeaponBehavior::update() {
  const Time& time = engine().time();
  if (!(time.timeScale > 0) || !(time.deltaTime > 0)) {
    return;
  }
  const float now = static_cast<float>(time.time);
  if (reloadSequence_ != 0 && !engine().sequences().isRunning(reloadSequence_)) {
    reloadSequence_ = 0;  // stopped with the weapon put away
  }
  const Rig rig = findRig(engine());
  const Scoped<const Rig*> during(shotRig_, &rig);

  // Where the weapon points: toward a point far along its holder's forward axis.
  if (rig.camera != nullptr) {
    const SceneObject* holder = object().parent();
    const Transform& aim = holder ? holder->transform() : transform();
    const Vec3 toward =
        aim.position() + aim.forward() * kLookPointDistance - rig.camera->transform().position();
    if (glm::length(toward) > 0) {
      weaponLookDirection = glm::normalize(toward);
    }
  }
  for (const Ref<AudioSource>& source : fireSources_) {
    if (source) {
      source->pitch = firePitch_ * time.timeScale;
    }
  }

  // A weapon that fires its reserve is put down when the reserve is spent.
  if (!doReload && !nonReloadWeapon && ammo < 1 && rig.walker != nullptr) {
    rig.walker->hideWeapon = true;
  }

  // The magazine and reserve for the mission's display.
  PlayerPref::BulletLeft = bulletsLeft;
  PlayerPref::Ammo = ammo;
  updateAmmoText();
  if (Ob_GPmanaer) {
    Ob_GPmanaer->Ammo();
  }

  InputControl* in = rig.input;
  if (unarmed || rig.vitals == nullptr || rig.vitals->hitPoints < 1 || in == nullptr) {
    return;
  }
  // The weapons update before the player; the control state is read once a frame.
  in->readControls();
  // A grenade drawn off-hand winds from the moment it is in hand (the grenade control asked
  // for the throw) while that control is held, and leaves when it is let go.
  const bool fireHold =
      isOffhandThrow ? in->grenadeHold || (!offhandWindStarted_ && !pullAnimState) : in->fireHold;
  const bool hidden = rig.walker != nullptr && rig.walker->hideWeapon;
  const bool sprinting = rig.walker != nullptr && rig.walker->sprintActive && rig.walker->moving;
  const bool shellByShell = bulletsToReload < bulletsPerClip;

  // Reloads: asked for, on an empty magazine, and their cancelling.
  if (doReload && !meleeActive) {
    const bool sightsReloading = rig.sights != nullptr && rig.sights->reloading;
    const bool pastLastShot = now - shootStartTime > fireRate;
    if (in->reloadPress && !sightsReloading && ammo > 0 && bulletsLeft < bulletsPerClip &&
        pastLastShot && !fireHold) {
      CheckForReload();
    }
    if (bulletsLeft < 1 && pastLastShot && ammo > 0 && !reloadRunning() && !rig.switching() &&
        !hidden && now - startTime > readyTime) {
      startReload();
    }
    if (reloadRunning()) {
      const bool sprintCut = sprinting && !fireHold;
      const bool fireCut = shellByShell && fireHold && bulletsReloaded >= 2 * bulletsToReload &&
                           time.time >= reloadStepEnd_;
      if (sprintCut || hidden || fireCut) {
        sprintReloadState = sprintReloadState || sprintCut;
        const bool halfDone = now > reloadStartTime + reloadTime * 0.5f;
        stopReload();
        if (!shellByShell && halfDone && !sprintReloadState) {
          bulletsNeeded = bulletsPerClip - bulletsLeft;
          const int loaded = std::min(ammo, bulletsNeeded);
          bulletsLeft += loaded;
          ammo -= loaded;
        }
      }
    }
  }

  // Sprinting lowers the weapon; it shoots again recoveryTimeAmt after the sprint.
  if (sprinting) {
    canShoot = false;
    sprintState_ = true;
  } else {
    if (sprintState_) {
      recoveryTime = now;
      sprintState_ = false;
    }
    canShoot = true;
  }

  // The empty click, once per press.
  if (fireHold) {
    if (!emptyClickState_ && bulletsLeft < 1 && ammo < 1 && !meleeIfNoAmmo) {
      playOnWeapon(noammoSnd);
      emptyClickState_ = true;
    }
  } else {
    emptyClickState_ = false;
    underwaterClickState_ = false;
  }

  if (fireModeSelectable && in->fireModePress) {
    semiAutoSelected = !semiAutoSelected;
    playOnWeapon(noammoSnd);
    burstState = false;
    burstShotsFired = 0;
  }

  if (now - shootStartTime > fireRate + kBurstRestTime) {
    bulletsJustFired = 0;
  }

  // The fire control.
  if (fireOnRelease) {
    if (fireHold && !meleeActive && !throwPending_) {
      if (!pullAnimState) {
        pullAnimState = true;
        offhandWindStarted_ = true;
        fireHoldTimer = 0;
        playOnWeapon(pullSnd);
      }
      fireHoldTimer = std::min(fireHoldTimer + time.deltaTime, maxHoldTime);
      fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 0;
    } else if (pullAnimState) {
      // Let go: the throw leaves once it has wound for pullTime.
      if (fireHoldTimer < pullTime) {
        throwPending_ = true;
        fireHoldTimer = std::min(fireHoldTimer + time.deltaTime, maxHoldTime);
        fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 0;
      }
      if (fireHoldTimer >= pullTime) {
        releasedThrow_ = true;
        Fire();
        releasedThrow_ = false;
        pullAnimState = false;
        throwPending_ = false;
        if (isOffhandThrow && rig.weapons != nullptr) {
          rig.weapons->grenadeThrownState = true;  // the inventory draws the previous gun
        }
      }
    }
  } else if (fireHold && !meleeActive && !pullAnimState) {
    if (singleShotMode()) {
      Fire();  // refuses once this press has fired
    } else if (burstMode()) {
      if (!burstLatch_) {
        burstLatch_ = true;
        burstState = true;
        burstShotsFired = 0;
      }
    } else {
      Fire();
    }
  }
  if (!fireHold) {
    semiState = false;
    burstLatch_ = false;
    shooting = false;
  }
  if (burstState) {
    const bool empty = doReload ? bulletsLeft < 1 : ammo < 1;
    if (burstShotsFired >= burstShots || empty || !canShoot || reloadRunning()) {
      burstState = false;
    } else {
      Fire();
    }
  }

  // The audio clock's sample that tells a stalled device, taken while fire is let go.
  if (!fireHold && now - dspSampleTime_ >= kAudioSampleInterval) {
    const Audio* audio = engine().service<Audio>();
    sampledDspTime_ = audio ? audio->dspTime() : -1;
    dspSampleTime_ = now;
  }
}

void WeaponBehavior::lateUpdate() {
  updateWeaponRoll(engine().time().deltaTime);
}

void WeaponBehavior::updateAmmoText() {
  if (!ammoText || (bulletsLeft == shownBullets_ && ammo == shownAmmo_)) {
    return;
  }
  shownBullets_ = bulletsLeft;
  shownAmmo_ = ammo;
  ammoText->text =
      doReload ? std::to_string(bulletsLeft) + "/" + std::to_string(ammo) : std::to_string(ammo);
}

void WeaponBehavior::playOnWeapon(const AudioClipPtr& clip, float volume, float pitch) {
  if (!clip || !otherSource_ || !PlayerPref::IsSoundOn) {
    return;
  }
  otherSource_->pitch = pitch;
  otherSource_->PlayOneShot(clip, volume);
}

// ---- firing -----------------------------------------------------------------------------

double WeaponBehavior::shotClock() {
  const Time& time = engine().time();
  const Audio* audio = engine().service<Audio>();
  const double dsp = audio ? audio->dspTime() : 0;
  const bool stalled = audio == nullptr || dsp == sampledDspTime_;
  // Each change of clock restarts the shot clock, so neither clock's time is compared with
  // the other's.
  if (stalled != onGameClock_) {
    onGameClock_ = stalled;
    lastFireTime = 0;
    nextFireTime = 0;
  }
  return stalled ? time.time : dsp;
}

void WeaponBehavior::Fire() {
  const Rig rig = currentRig();
  const Scoped<const Rig*> during(shotRig_, &rig);
  fireOnce(rig);
}

void WeaponBehavior::fireOnce(const Rig& rig) {
  const Time& time = engine().time();
  const float now = static_cast<float>(time.time);
  const bool meleeWeapon = meleeSwingDelay > 0;
  const bool melee = meleeWeapon || meleeActive;

  // An empty magazine (or reserve), a single shot already fired for this press, or a
  // camera that is turning by itself.
  if ((doReload ? bulletsLeft < 1 : ammo < 1) || (singleShotMode() && semiState) ||
      (rig.control != nullptr && rig.control->rotating)) {
    return;
  }
  if (rig.walker != nullptr && rig.walker->belowWater && !fireableUnderwater) {
    if (!underwaterClickState_) {
      playOnWeapon(noammoSnd);
      underwaterClickState_ = true;
    }
    return;
  }
  const bool shellByShell = bulletsToReload < bulletsPerClip;
  if (reloadRunning()) {
    if (!shellByShell || bulletsLeft < 2 * bulletsToReload || time.time < reloadStepEnd_) {
      return;
    }
  }
  if (!releasedThrow_ && !melee &&
      (!canShoot || rig.switching() || now < recoveryTime + recoveryTimeAmt)) {
    return;
  }
  if (now < startTime + readyTimeAmt) {
    return;
  }

  // The shot clock keeps automatic fire on an exact rhythm with its scheduled sounds.
  const double t = shotClock();
  if (t < lastFireTime + kEarlyShotShare * fireRate) {
    return;
  }
  if (t > lastFireTime + firingPauseMinimumTime) {
    nextFireTime = t;
  }
  if (time.timeScale < 1 && now < shootStartTime + fireRate) {
    return;
  }
  if (t <= nextFireTime - schedulingTime) {
    return;
  }

  firePitch_ = engine().random().range(0.96f, 1.0f);
  if (melee) {
    playOnWeapon(meleeSnd);
  } else if (fireSnd && PlayerPref::IsSoundOn) {
    AudioSource* source = fireSources_[nextFireSource_].get();
    nextFireSource_ = 1 - nextFireSource_;
    if (source != nullptr) {
      source->clip = fireSnd;
      source->volume = fireVol;
      source->pitch = firePitch_ * time.timeScale;
      if (time.timeScale == 1) {
        source->PlayScheduled(nextFireTime);
      } else {
        source->Play();
      }
    }
  }
  lastFireTime = nextFireTime;
  nextFireTime += fireRate;
  if (singleShotMode()) {
    semiState = true;
  }
  silentShots = melee ? true : initialSilentShots;

  // The shot interrupts a shell-by-shell reload.
  bulletsReloaded = 0;
  stopReload();
  if (rig.sights != nullptr) {
    rig.sights->reloading = false;
  }
  if (fireSequence_ != 0) {
    stopSequence(fireSequence_);
    fireSequence_ = 0;
  }
  if (melee) {
    fireSequence_ = startSequence(FireOneShot());
  } else {
    // A gun's shot leaves in this frame; its sequence would only run the same steps.
    shootOnce();
    ++bulletsJustFired;
    if (!rig.thirdPerson()) {
      showMuzzleFlash();
    }
    if (bulletsJustFired >= barrelSmokeShots &&
        (barrelSmokeSequence_ == 0 || !engine().sequences().isRunning(barrelSmokeSequence_))) {
      barrelSmokeSequence_ = startSequence(barrelSmoke());
    }
    startSequence(ejectShell());
  }
  if (rig.walker == nullptr || !rig.walker->holdingObject) {
    shootStartTime = now;
    shooting = true;
  }
}

Sequence WeaponBehavior::FireOneShot() {
  if (meleeSwingDelay > 0 || meleeActive) {
    co_await meleeSwing();
  } else {
    shootOnce();
  }
}

void WeaponBehavior::shootOnce() {
  const Rig rig = currentRig();
  hitCount = 0;
  shotRayHits_ = 0;
  playIfListed(object().component<Animation>(), fireAnim);
  if (doReload) {
    --bulletsLeft;
  } else {
    --ammo;
  }
  if (burstState) {
    ++burstShotsFired;
  }
  if (rig.camera == nullptr) {
    WeaponKick();
    return;
  }
  const Transform& view = rig.camera->transform();
  const Vec3 cameraPosition = view.position();
  const Quat cameraRotation = view.rotation();
  const Vec3 eye =
      rig.player ? rig.player->transform().position() + rig.player->transform().up() * kEyeHeight
                 : cameraPosition;
  if (projectilePoolIndex == 0) {
    castRays(cameraPosition, cameraRotation, eye);
  } else {
    throwProjectile(cameraPosition, cameraRotation, eye);
  }
  // The kick throws the view (and the gun with it) once the shot has left along the aim; a
  // kick before the rays would send every first shot above the crosshair.
  WeaponKick();
}

void WeaponBehavior::castRays(const Vec3& cameraPosition, const Quat& cameraRotation,
                              const Vec3& eye) {
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr) {
    return;
  }
  const Rig rig = currentRig();
  const Vec3 forward = cameraRotation * kForward;
  const Vec3 right = cameraRotation * kRight;
  const Vec3 up = cameraRotation * kUp;
  const auto mask = static_cast<uint32_t>(bulletMask);
  const bool thirdPerson = rig.thirdPerson();
  WeaponEffects* effects = rig.player ? rig.player->component<WeaponEffects>() : nullptr;
  const VisibleBody* body = rig.player ? rig.player->component<VisibleBody>() : nullptr;
  const float eyeDistance = glm::length(eye - cameraPosition);

  // The pellets fly in groups: all rays of a group are cast before any hit shows its
  // effects, since every effect moved in between would make the next ray bring the physics
  // world up to date again.
  struct Pellet {
    Vec3 direction;
    Vec3 look;
    std::optional<RaycastHit> hit;
    std::optional<RaycastHit> below;  // the second cast, behind a water surface
  };
  constexpr int kGroup = 16;
  std::array<Pellet, kGroup> group;
  for (int first = 0; first < projectileCount; first += kGroup) {
    const int count = std::min(kGroup, projectileCount - first);
    for (int i = 0; i < count; ++i) {
      Pellet& pellet = group[static_cast<size_t>(i)];
      direction = SprayDirection();
      pellet.direction = direction;

      // The aim point: what lies under the crosshair along this pellet, seen from the eye.
      // Only a shot from the body seen from behind flies along it; in first person the
      // pellet leaves the camera itself, so the cast is spared.
      if (thirdPerson) {
        const std::optional<RaycastHit> aim = physics->raycast(
            cameraPosition + forward * eyeDistance, forward + direction, range, mask);
        const Vec3 aimPoint =
            aim ? aim->point : cameraPosition + (forward + direction) * kAimMissDistance;
        if (glm::length(aimPoint - eye) > 0) {
          lookDirection = glm::normalize(aimPoint - eye);
        }
      }
      pellet.look = lookDirection;

      pellet.hit = thirdPerson ? physics->raycast(eye, lookDirection, range, mask)
                               : physics->raycast(
                                     cameraPosition,
                                     rig.dzAiming() ? weaponLookDirection + direction : direction,
                                     range, mask);
      pellet.below.reset();
      if (pellet.hit && pellet.hit->transform != nullptr &&
          pellet.hit->transform->object().tag() == kWaterTag) {
        pellet.below = physics->raycast(pellet.hit->point, direction, range,
                                        static_cast<uint32_t>(liquidMask));
      }
    }

    for (int i = 0; i < count; ++i) {
      const Pellet& pellet = group[static_cast<size_t>(i)];
      direction = pellet.direction;
      lookDirection = pellet.look;
      const Vec3 shotDirection = thirdPerson ? lookDirection : weaponLookDirection + direction;
      if (pellet.hit) {
        resolveHit(*pellet.hit, shotDirection, false);
        if (pellet.below) {
          resolveHit(*pellet.below, shotDirection, true);
        }
      }

      if (!useTracers || effects == nullptr) {
        continue;
      }
      if (!thirdPerson) {
        const Vec3 origin = cameraPosition + right * tracerOffset.x + up * tracerOffset.y +
                            forward * smokeForward + weaponLookDirection * tracerOffset.z;
        effects->BulletTracers(weaponLookDirection + direction, origin, tracerDist, tracerSwimDist,
                               true);
      } else if (body != nullptr && body->weaponMesh) {
        const Transform& gun = body->weaponMesh->transform();
        effects->BulletTracers(lookDirection, gun.position() + gun.up() * 0.2f, tracerDistTp,
                               tracerDistTp, true);
      }
    }
  }
}

void WeaponBehavior::throwProjectile(const Vec3& cameraPosition, const Quat& cameraRotation,
                                     const Vec3& eye) {
  VellObjectPool* pool = VellObjectPool::instance(engine());
  const Rig rig = currentRig();
  if (pool == nullptr) {
    return;
  }
  Physics* physics = engine().service<Physics>();
  Collider* playerCollider = rig.player ? rig.player->component<Collider>() : nullptr;
  const float spawnForward = rig.dzAiming() ? 0.5f : projSpawnForward;
  for (int pellet = 0; pellet < projectileCount; ++pellet) {
    direction = SprayDirection();
    const Vec3 position =
        rig.thirdPerson() ? eye : cameraPosition + cameraRotation * kForward * spawnForward;
    SceneObject* thrown = pool->SpawnPooledObjs(projectilePoolIndex, position, cameraRotation);
    if (thrown == nullptr) {
      continue;
    }
    Collider* collider = thrown->component<Collider>();
    if (physics != nullptr && collider != nullptr && playerCollider != nullptr) {
      physics->ignoreCollision(*collider, *playerCollider);
    }
    if (RigidBody* body = thrown->component<RigidBody>()) {
      body->velocity = Vec3(0);
      body->angularVelocity = Vec3(0);
      const float push =
          pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
      body->AddForce(direction * push, ForceMode::Impulse);
      if (projRotUp > 0 || projRotSide > 0) {
        Random& random = engine().random();
        body->maxAngularVelocity = kThrownSpinCap;
        body->AddRelativeTorque(kUp * random.range(projRotUp, projRotUp * 1.5f));
        body->AddRelativeTorque(kRight * random.range(projRotSide, projRotSide * 1.5f));
      }
    }
    if (IsGarnade) {
      setThrownFuse(*thrown, fuseTime * (1 - fireHoldMult) + kFuseExtraTime);
    }
  }
  fireHoldTimer = 0;
  fireHoldMult = 0;
}

Sequence WeaponBehavior::meleeSwing() {
  const bool quick = meleeActive && meleeSwingDelay <= 0;
  leftSwing_ = !leftSwing_;
  if (AnimationState* swing = playIfListed(object().component<Animation>(), meleeAnim)) {
    swing->speed = leftSwing_ ? kLeftSwingSpeed : kRightSwingSpeed;
  }
  {
    const Rig rig = currentRig();
    const bool sprinting = rig.walker != nullptr && rig.walker->sprintActive;
    co_await wait(sprinting ? kSprintMeleeDelay : (quick ? offhandMeleeDelay : meleeSwingDelay));
  }
  const Rig rig = currentRig();
  Physics* physics = engine().service<Physics>();
  if (physics == nullptr || rig.camera == nullptr) {
    co_return;
  }
  hitCount = 0;
  shotRayHits_ = 0;
  const Transform& view = rig.camera->transform();
  const CapsuleCollider* capsule = rig.player ? rig.player->component<CapsuleCollider>() : nullptr;
  const float radius = kMeleeRadiusShare * (capsule ? capsule->radius : 0.5f);
  const float reach = quick ? offhandMeleeRange : range;
  const auto mask = static_cast<uint32_t>(bulletMask);
  std::optional<RaycastHit> hit =
      physics->sphereCast(view.position(), radius, view.forward(), reach, mask);
  if (!hit) {
    hit = physics->raycast(view.position(), view.forward(), reach, mask);
  }
  if (hit) {
    resolveHit(*hit, view.forward(), false);
  }
}

void WeaponBehavior::resolveHit(const RaycastHit& hit, const Vec3& directionArg,
                                bool isSecondCast) {
  ++shotRayHits_;
  HitObject(hit, directionArg, isSecondCast);
}

// ---- aim and kick -----------------------------------------------------------------------

Vec3 WeaponBehavior::SprayDirection() {
  const Rig rig = currentRig();
  const bool selectedSingle = fireModeSelectable && semiAutoSelected;
  if (rig.zoomed() && meleeSwingDelay <= 0) {
    shotSpreadAmt = shotSpread / (selectedSingle ? 5.0f : 3.0f);
  } else {
    shotSpreadAmt = shotSpread * (selectedSingle ? 0.5f : 1.0f);
    if (rig.walker != nullptr && rig.walker->crouched) {
      shotSpreadAmt *= 0.75f;
    }
  }
  float growth = 1;
  if (useRecoilIncrease) {
    growth = bulletsJustFired <= shotsBeforeRecoil
                 ? 1.2f
                 : std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                            1.2f / aimDirRecoilIncrease);
  }
  Random& random = engine().random();
  const float spread = growth * shotSpreadAmt;
  const Vec3 local{spread * (1 - 2 * random.value()), spread * (1 - 2 * random.value()), 1};
  return transform().rotation() * local;
}

void WeaponBehavior::WeaponKick() {
  const Rig rig = currentRig();
  if (rig.thirdPerson() || rig.camera == nullptr) {
    return;
  }
  const bool prone = rig.walker != nullptr && rig.walker->prone;
  float up = kickUp;
  float side = kickSide;
  float roll = kickRoll;
  if (!((rig.zoomed() && meleeSwingDelay <= 0) || prone)) {
    const bool crouchMoving = rig.walker != nullptr && rig.walker->crouched && rig.walker->moving;
    const float share = crouchMoving ? 2.75f : 1.75f;
    roll = kickRoll * 0.5f;
    up = kickUp * share;
    side = kickSide * share;
  }
  Random& random = engine().random();
  const float s = random.range(-2 * side, 2 * side);
  const float u = random.range(1.5f * up, 2 * up);
  if (useWeaponKick && rig.control != nullptr) {
    // The rig sets the camera's rotation every frame; the kick rides on its tilt, which
    // eases back to the view.
    rig.control->kickView(-Vec3(u, s, 0) * kCameraKickShare);
  }
  const bool dz = rig.dzAiming();
  if (!dz) {
    const float amount = random.range(0.5f * roll, roll);
    rollKick = 1.5f * (random.value() < 0.5f ? -amount : amount);
  }
  SmoothMouseLook* look = rig.camera->object().component<SmoothMouseLook>();
  if (!useViewClimb || dz || look == nullptr) {
    return;
  }
  const float climbSide = s * 0.25f * viewClimbSide + viewClimbRight;
  if (useRecoilIncrease) {
    float k = bulletsJustFired <= shotsBeforeRecoil
                  ? 1.2f
                  : std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                             1.2f / viewKickIncrease);
    if (prone) {
      k = 0.5f;
    }
    look->recoilY += u * 0.125f * viewClimbUp * k / 6;
    look->recoilX += k * 0.5f * climbSide;
  } else {
    look->recoilY += u * 0.125f * viewClimbUp;
    look->recoilX += climbSide;
  }
}

// ---- reloading --------------------------------------------------------------------------

void WeaponBehavior::startReload() {
  stopReload();
  reloadSequence_ = startSequence(Reload());
}

void WeaponBehavior::stopReload() {
  if (reloadSequence_ != 0) {
    stopSequence(reloadSequence_);
    reloadSequence_ = 0;
    bulletsReloaded = 0;
    if (Ironsights* sights = currentRig().sights) {
      sights->reloading = false;
    }
  }
}

bool WeaponBehavior::CheckForReload() {
  const Rig rig = currentRig();
  if (!doReload || reloadRunning() || bulletsLeft >= bulletsPerClip || ammo < 1 ||
      (rig.sights != nullptr && rig.sights->reloading)) {
    return false;
  }
  startReload();
  return reloadRunning();
}

Sequence WeaponBehavior::Reload() {
  const Time& time = engine().time();
  Rig rig = currentRig();
  const bool sprintingHard = rig.walker != nullptr && rig.walker->sprintActive &&
                             (std::abs(rig.walker->inputX) > kSprintReloadInput ||
                              std::abs(rig.walker->inputY) > kSprintReloadInput);
  if (meleeActive || (rig.walker != nullptr && rig.walker->hideWeapon) ||
      time.timeSinceLevelLoad < kLevelSettleTime || sprintingHard || ammo < 1) {
    reloadSequence_ = 0;
    co_return;
  }

  // A reload ends aiming and closes the scope.
  if (rig.vitals != nullptr) {
    rig.vitals->zoomed = false;
  }
  if (PlayerPref::CurrentWeaponName == kScopedGunName && Ob_GPmanaer) {
    Ob_GPmanaer->Zoom_out();
  }
  sprintReloadState = false;
  if (rig.sights != nullptr) {
    rig.sights->reloading = true;
  }
  reloadStartTime = static_cast<float>(time.time);
  burstState = false;
  burstShotsFired = 0;

  const bool shellByShell = bulletsToReload < bulletsPerClip;
  if (!shellByShell) {
    playOnWeapon(reloadSnd);
    playIfListed(object().component<Animation>(), reloadAnim);
    if (PistolSprintAnim) {
      playCameraMotion(rig.camera, kPistolReloadMotion);
    } else if (weaponNumber >= 5 && weaponNumber <= 7) {
      playCameraMotion(rig.camera, kRifleReloadMotion);
    } else {
      playCameraMotion(rig.camera, kSmgReloadMotion);
    }
    co_await wait(reloadTime);
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      ammo -= bulletsNeeded;
      bulletsLeft = bulletsPerClip;
    }
  } else {
    // Shell by shell: the first shell goes in at once, each next one a step later.
    for (;;) {
      bulletsNeeded = bulletsPerClip - bulletsLeft;
      const int loaded = std::min({bulletsToReload, bulletsNeeded, ammo});
      if (loaded <= 0) {
        break;
      }
      bulletsLeft += loaded;
      ammo -= loaded;
      bulletsReloaded += bulletsToReload;
      const float now = static_cast<float>(engine().time().time);
      const bool closing = bulletsLeft >= bulletsPerClip || ammo < 1;
      if (closing) {
        reloadLastStartTime = now;
        playOnWeapon(reloadLastSnd);
      } else {
        const float pitch = engine().random().range(0.95f, 1.0f) * engine().time().timeScale;
        playOnWeapon(reloadSnd, 1, pitch);
        playCameraMotion(currentRig().camera, kShellReloadMotion);
      }
      reloadEndTime = now;
      const float step = closing ? reloadLastTime : reloadTime;
      reloadStepEnd_ = engine().time().time + step;
      co_await wait(step);
    }
    bulletsReloaded = 0;
  }
  if (Ironsights* sights = currentRig().sights) {
    sights->reloading = false;
  }
  reloadSequence_ = 0;
}

// ---- drawing the weapon -----------------------------------------------------------------

void WeaponBehavior::InitializeWeapon() {
  const Time& time = engine().time();
  firingPauseMinimumTime = fireRate;
  CancelWeaponPull();
  offhandWindStarted_ = false;
  if (reloadSequence_ != 0 && !engine().sequences().isRunning(reloadSequence_)) {
    reloadSequence_ = 0;
  }
  if (time.timeSinceLevelLoad <= kLevelSettleTime) {
    return;
  }
  stopReload();
  startTime = static_cast<float>(time.time);
  readyTimeAmt = isOffhandThrow ? readyTime * kOffhandReadyShare : readyTime;
  playOnWeapon(readySnd);
  playIfListed(object().component<Animation>(), readyAnim);
}

void WeaponBehavior::CancelWeaponPull() {
  pullAnimState = false;
  throwPending_ = false;
  fireHoldTimer = 0;
  fireHoldMult = 0;
}

}  // namespace rl
