#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace rl {

class AudioSource;
class GP_manager;
class SceneObject;
class Transform;
struct RaycastHit;

/// One weapon the player carries (every gun of the shop, the grenade and the empty hands),
/// on its weapon object below the weapon holder. The weapon in hand decides each frame
/// whether the fire control makes it shoot, times the shots on the audio clock, spends
/// ammunition, reloads, casts one shot ray per pellet (or throws its object from the pool)
/// and resolves what each ray hits. Damage, force and range grow with the shop's upgrade
/// level, read once when the weapon starts; the magazine and reserve are mirrored into the
/// game state record every frame for the mission's ammunition display.
class WeaponBehavior : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";

  // ---- inventory ----
  /// Position in the inventory's weaponOrder (shop guns: catalogue index + 2).
  int weaponNumber = 0;
  /// The player carries this weapon.
  bool haveWeapon = false;
  /// The grenade (its upgrade key is "upgradegrenade").
  bool IsGarnade = false;
  /// The empty-hands slot: never fires.
  bool unarmed = false;
  /// Counts toward the inventory's maxWeapons.
  bool addsToTotalWeaps = true;
  /// Reached by the next/previous controls.
  bool cycleSelect = true;
  /// Can be dropped.
  bool droppable = true;
  /// Taken from a pick-up that stays in the level: dropping it would make a second copy,
  /// so a full inventory puts it back instead.
  bool dropWillDupe = false;
  /// Lowered further when put away (long guns held upright).
  bool verticalWeapon = false;
  /// Uses the pistol pose while sprinting (and the pistol reload motion).
  bool PistolSprintAnim = false;
  /// Can fire under water.
  bool fireableUnderwater = false;
  /// The template spawned in front of the camera when this weapon is dropped.
  std::string weaponDropObj;

  // ---- ammunition ----
  /// Reserve rounds (for a weapon that does not reload: the rounds themselves).
  int ammo = 150;
  /// Rounds in the magazine.
  int bulletsLeft = 0;
  int bulletsPerClip = 30;
  /// Rounds loaded per reload step; bulletsPerClip reloads the whole magazine, fewer
  /// loads shell by shell.
  int bulletsToReload = 50;
  int maxAmmo = 999;
  /// Fires from the magazine and reloads; otherwise fires straight from the reserve.
  bool doReload = true;
  /// A weapon without magazine that is not hidden when its reserve is empty.
  bool nonReloadWeapon = false;
  /// The weapon's own ammunition text (the player's showAmmo hides it).
  Ref<Text> ammoText;

  // ---- damage ----
  int damage = 10;
  /// Push given to physics bodies that are hit.
  int force = 200;
  /// Length of the shot rays (metres).
  float range = 100;
  /// Layers the shot rays hit.
  int bulletMask = -1;

  // ---- firing ----
  /// Seconds between shots.
  float fireRate = 0.097f;
  /// Pellets per shot (more than one: a shotgun).
  int projectileCount = 1;
  bool semiAuto = false;
  bool burstFire = false;
  /// The fire-mode control cycles burst and automatic.
  bool burstAndAuto = false;
  int burstShots = 3;
  /// The fire-mode control switches between automatic (or burst) and single shots.
  bool fireModeSelectable = false;
  /// The shot leaves when the fire control is let go (thrown weapons).
  bool fireOnRelease = false;
  /// Seconds of winding before a released throw may leave.
  float pullTime = 0.2f;
  /// Base spread (accuracy).
  float shotSpread = 0.01f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;
  bool useWeaponKick = true;
  float kickUp = 7;
  float kickSide = 2;
  float kickRoll = 15;
  bool useViewClimb = false;
  float viewClimbUp = 1;
  float viewClimbSide = 1;
  float viewClimbRight = 0.75f;
  /// A shot fired while set is not heard by enemies.
  bool silentShots = false;

  // ---- thrown objects ----
  /// 0: hit-scan rays; otherwise the object-pool entry of the thrown object.
  int projectilePoolIndex = 0;
  float projSpawnForward = 0.5f;
  float projectileForce = 15;
  /// The throw's force grows with how long the fire control was held.
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projRotUp = 0;
  float projRotSide = 0;
  /// Seconds from the pin to the blast; the throw's hold takes from it.
  float fuseTime = 2;
  /// The longest useful hold of the fire control.
  float maxHoldTime = 3;

  // ---- melee ----
  /// Above 0: a melee weapon, whose swing hits after this delay.
  float meleeSwingDelay = 0;
  bool offhandMeleeAttack = false;
  float offhandMeleeDamage = 100;
  float offhandMeleeRange = 1.5f;
  float meleeAttackTime = 0.3f;
  float offhandMeleeDelay = 0.15f;
  bool meleeIfNoAmmo = false;
  bool allowDownwardMelee = true;

  // ---- timing ----
  float reloadTime = 1.75f;
  /// Length of the closing step of a shell-by-shell reload.
  float reloadLastTime = 1.2f;
  /// Seconds after drawing the weapon before it can fire.
  float readyTime = 0.6f;
  /// Seconds after sprinting before it can fire.
  float recoveryTimeAmt = 0.4f;
  /// Lead of the scheduled fire sound on the audio clock.
  double schedulingTime = 0.1;
  /// A pause in firing longer than this restarts the shot clock.
  double firingPauseMinimumTime = 0.05;

  // ---- aiming (read by the player, the aiming and the weapon pivot) ----
  bool canZoom = true;
  float zoomFOV = 55;
  float zoomFOVDz = 53;
  float weaponZoomXPosition = -0.07f;
  float weaponZoomYPosition = 0.032f;
  float weaponZoomZPosition = 0;
  float weaponUnzoomXPosition = -0.02f;
  float weaponUnzoomYPosition = 0.0127f;
  float weaponUnzoomZPosition = 0;
  float weaponSprintXPosition = 0.075f;
  float weaponSprintYPosition = 0.0075f;
  float weaponSprintZPosition = 0;
  float weaponBackstabXPosition = 0;
  float weaponBackstabYPosition = 0;
  float weaponBackstabZPosition = 0;
  float idleSwayAmt = 1;
  float zoomIdleSwayAmt = 1;
  float swimIdleSwayAmt = 1;
  float swayAmountUnzoomed = 1;
  float swayAmountZoomed = 1;
  float kickBackAmtUnzoom = -0.025f;
  float kickBackAmtZoom = -0.0175f;
  float strafeSideUnzoom = 0.5f;
  float strafeSideZoom = 0.2f;
  /// The gun's share of the noise bob by stance (walk, aim, crouch, prone, sprint).
  std::vector<float> perlinBobAmts{1, 1, 1, 1, 1};
  /// The dead-zone aiming box: how far the gun may turn before the view follows.
  float horizontalDZ = 5;
  float verticalDZUpper = 4;
  float verticalDZLower = 4;
  float pivotBobSpeed = 1;
  /// The zoom control raises a block instead of aiming (melee weapons).
  bool zoomIsBlock = false;
  /// A blocking weapon may still strike from the block.
  bool shootFromBlock = false;
  /// Share of a blocked blow's damage the block takes away (0..1).
  float blockDefenseAmt = 0;
  /// Cosine of the widest angle between the view and the attacker a block covers.
  float blockCoverage = 0.5f;
  /// The block stops melee blows only.
  bool onlyBlockMelee = true;
  /// A blocked blow ends the aim; otherwise it only ends the block.
  bool hitCancelsBlock = false;
  AudioClipPtr blockSound;
  /// Distance in front of the camera where the block's sparks show.
  float blockParticlesPos = 0.5f;
  /// The sparks of a block: particle systems on this object and below it.
  Ref<SceneObject> blockParticles;
  /// A melee weapon (no hit marker).
  bool melee = false;
  /// The weapon may aim while jumping.
  bool canJumpZoom = false;

  // ---- shot visuals ----
  /// The weapon model, turned by the weapon roll (its first child when unset).
  Ref<SceneObject> weaponMesh;
  /// The muzzle flash (a bright quad at the muzzle) and its light.
  Ref<SceneObject> muzzleFlash;
  Ref<Light> muzzleLight;
  Ref<ParticleSystem> muzzleSmokeParticles;
  Ref<ParticleSystem> barrelSmokeParticles;
  float smokeForward = 0.15f;
  bool useMuzzleSmoke = true;
  float muzzleSmokeAlpha = 0.25f;
  /// How fast the flash fades (set at start by the firing mode).
  float muzzleFlashReduction = 6.5f;
  Vec3 muzzleSmokeOffset{0};
  int barrelSmokeShots = 5;
  Vec3 barrelSmokeOffset{0};
  float barrelSmokeDuration = 0.35f;
  /// Pool entry of this weapon's shells.
  int shellRBPoolIndex = 2;
  Ref<SceneObject> shellEjectPosition;
  Ref<SceneObject> shellEjectPositionZoom;
  float shellEjectDelay = 0;
  Vec3 shellScale{1};
  float shellForce = 0.2f;
  float shellUp = 0.75f;
  float shellSide = 1;
  float shellForward = 0.1f;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;
  bool useTracers = true;
  Vec3 tracerOffset{0};
  float tracerDist = 2;
  float tracerSwimDist = 1;
  float tracerDistTp = 1;
  bool doWeaponRoll = true;
  float rollSmoothSpeed = 0.15f;
  float rollSwayAmt = 30;
  float zoomRollBob = 6;
  float walkRollBob = 1.5f;
  float sprintRollBob = 3.5f;
  float strafeRoll = 0.5f;
  float blockRoll = 30;
  float backstabRoll = 30;

  // ---- sounds and motions ----
  AudioClipPtr fireSnd;
  AudioClipPtr reloadSnd;
  AudioClipPtr reloadLastSnd;
  AudioClipPtr noammoSnd;
  AudioClipPtr readySnd;
  AudioClipPtr pullSnd;
  AudioClipPtr meleeSnd;
  float fireVol = 0.9f;
  /// Clip names on the weapon's Animation (each optional).
  std::string fireAnim = "Fire";
  std::string reloadAnim = "Reload";
  std::string readyAnim = "Ready";
  std::string putAwayAnim = "PutAway";
  std::string meleeAnim = "Melee";

  // ---- state ----
  /// The mission manager, or null outside a mission.
  Ref<GP_manager> Ob_GPmanaer;
  bool initialSilentShots = false;
  /// Layers of the second cast through water: bulletMask without water.
  int liquidMask = -1;
  float shotSpreadAmt = 0;
  /// Game time of the last shot.
  float shootStartTime = -16;
  /// Game time the weapon was drawn.
  float startTime = 0;
  float readyTimeAmt = 0.6f;
  /// Game time sprinting last ended.
  float recoveryTime = -16;
  /// The shot clock (audio clock seconds).
  double lastFireTime = 0;
  double nextFireTime = 0;
  /// Shots in the current run of fire.
  int bulletsJustFired = 0;
  bool burstState = false;
  int burstShotsFired = 0;
  bool semiState = false;
  /// False while sprinting.
  bool canShoot = true;
  /// The trigger is down.
  bool shooting = false;
  bool sprintReloadState = false;
  int bulletsNeeded = 0;
  int bulletsReloaded = 0;
  float reloadStartTime = -16;
  float reloadEndTime = -16;
  float reloadLastStartTime = -16;
  /// Fire mode chosen with the fire-mode control: single shots.
  bool semiAutoSelected = false;
  /// Held-throw winding.
  bool pullAnimState = false;
  float fireHoldTimer = 0;
  float fireHoldMult = 0;
  /// A quick melee attack (or a melee swing) is under way.
  bool meleeActive = false;
  /// The weapon was drawn for an off-hand throw and returns afterwards.
  bool isOffhandThrow = false;
  bool returningFromOffhand = false;
  /// Spray direction of the current pellet, and the view's aim.
  Vec3 direction{0, 0, 1};
  Vec3 lookDirection{0, 0, 1};
  Vec3 weaponLookDirection{0, 0, 1};
  float damageAmt = 0;
  /// Flesh hits of the current shot (effects stop after the third).
  int hitCount = 0;
  /// The roll kick of the last shot, eased out by the weapon roll.
  float rollKick = 0;

  template <class V>
  void fields(V& v) {
    v("weaponNumber", weaponNumber);
    v("haveWeapon", haveWeapon);
    v("IsGarnade", IsGarnade);
    v("unarmed", unarmed);
    v("addsToTotalWeaps", addsToTotalWeaps);
    v("cycleSelect", cycleSelect);
    v("droppable", droppable);
    v("verticalWeapon", verticalWeapon);
    v("PistolSprintAnim", PistolSprintAnim);
    v("fireableUnderwater", fireableUnderwater);
    v("weaponDropObj", weaponDropObj);
    v("ammo", ammo);
    v("bulletsLeft", bulletsLeft);
    v("bulletsPerClip", bulletsPerClip);
    v("bulletsToReload", bulletsToReload);
    v("maxAmmo", maxAmmo);
    v("doReload", doReload);
    v("nonReloadWeapon", nonReloadWeapon);
    v("ammoText", ammoText);
    v("damage", damage);
    v("force", force);
    v("range", range);
    v("bulletMask", bulletMask);
    v("fireRate", fireRate);
    v("projectileCount", projectileCount);
    v("semiAuto", semiAuto);
    v("burstFire", burstFire);
    v("burstAndAuto", burstAndAuto);
    v("burstShots", burstShots);
    v("fireModeSelectable", fireModeSelectable);
    v("fireOnRelease", fireOnRelease);
    v("pullTime", pullTime);
    v("shotSpread", shotSpread);
    v("useRecoilIncrease", useRecoilIncrease);
    v("shotsBeforeRecoil", shotsBeforeRecoil);
    v("viewKickIncrease", viewKickIncrease);
    v("aimDirRecoilIncrease", aimDirRecoilIncrease);
    v("useWeaponKick", useWeaponKick);
    v("kickUp", kickUp);
    v("kickSide", kickSide);
    v("kickRoll", kickRoll);
    v("useViewClimb", useViewClimb);
    v("viewClimbUp", viewClimbUp);
    v("viewClimbSide", viewClimbSide);
    v("viewClimbRight", viewClimbRight);
    v("silentShots", silentShots);
    v("projectilePoolIndex", projectilePoolIndex);
    v("projSpawnForward", projSpawnForward);
    v("projectileForce", projectileForce);
    v("pullProjectileForce", pullProjectileForce);
    v("minimumProjForce", minimumProjForce);
    v("projRotUp", projRotUp);
    v("projRotSide", projRotSide);
    v("fuseTime", fuseTime);
    v("maxHoldTime", maxHoldTime);
    v("meleeSwingDelay", meleeSwingDelay);
    v("offhandMeleeAttack", offhandMeleeAttack);
    v("offhandMeleeDamage", offhandMeleeDamage);
    v("offhandMeleeRange", offhandMeleeRange);
    v("meleeAttackTime", meleeAttackTime);
    v("offhandMeleeDelay", offhandMeleeDelay);
    v("meleeIfNoAmmo", meleeIfNoAmmo);
    v("allowDownwardMelee", allowDownwardMelee);
    v("reloadTime", reloadTime);
    v("reloadLastTime", reloadLastTime);
    v("readyTime", readyTime);
    v("recoveryTimeAmt", recoveryTimeAmt);
    v("schedulingTime", schedulingTime);
    v("firingPauseMinimumTime", firingPauseMinimumTime);
    v("canZoom", canZoom);
    v("zoomFOV", zoomFOV);
    v("zoomFOVDz", zoomFOVDz);
    v("weaponZoomXPosition", weaponZoomXPosition);
    v("weaponZoomYPosition", weaponZoomYPosition);
    v("weaponZoomZPosition", weaponZoomZPosition);
    v("weaponUnzoomXPosition", weaponUnzoomXPosition);
    v("weaponUnzoomYPosition", weaponUnzoomYPosition);
    v("weaponUnzoomZPosition", weaponUnzoomZPosition);
    v("weaponSprintXPosition", weaponSprintXPosition);
    v("weaponSprintYPosition", weaponSprintYPosition);
    v("weaponSprintZPosition", weaponSprintZPosition);
    v("weaponBackstabXPosition", weaponBackstabXPosition);
    v("weaponBackstabYPosition", weaponBackstabYPosition);
    v("weaponBackstabZPosition", weaponBackstabZPosition);
    v("idleSwayAmt", idleSwayAmt);
    v("zoomIdleSwayAmt", zoomIdleSwayAmt);
    v("swimIdleSwayAmt", swimIdleSwayAmt);
    v("swayAmountUnzoomed", swayAmountUnzoomed);
    v("swayAmountZoomed", swayAmountZoomed);
    v("kickBackAmtUnzoom", kickBackAmtUnzoom);
    v("kickBackAmtZoom", kickBackAmtZoom);
    v("strafeSideUnzoom", strafeSideUnzoom);
    v("strafeSideZoom", strafeSideZoom);
    v("perlinBobAmts", perlinBobAmts);
    v("horizontalDZ", horizontalDZ);
    v("verticalDZUpper", verticalDZUpper);
    v("verticalDZLower", verticalDZLower);
    v("pivotBobSpeed", pivotBobSpeed);
    v("zoomIsBlock", zoomIsBlock);
    v("shootFromBlock", shootFromBlock);
    v("blockDefenseAmt", blockDefenseAmt);
    v("blockCoverage", blockCoverage);
    v("onlyBlockMelee", onlyBlockMelee);
    v("hitCancelsBlock", hitCancelsBlock);
    v("blockSound", blockSound);
    v("blockParticlesPos", blockParticlesPos);
    v("blockParticles", blockParticles);
    v("melee", melee);
    v("canJumpZoom", canJumpZoom);
    v("weaponMesh", weaponMesh);
    v("muzzleFlash", muzzleFlash);
    v("muzzleLight", muzzleLight);
    v("muzzleSmokeParticles", muzzleSmokeParticles);
    v("barrelSmokeParticles", barrelSmokeParticles);
    v("smokeForward", smokeForward);
    v("useMuzzleSmoke", useMuzzleSmoke);
    v("muzzleSmokeAlpha", muzzleSmokeAlpha);
    v("muzzleSmokeOffset", muzzleSmokeOffset);
    v("barrelSmokeShots", barrelSmokeShots);
    v("barrelSmokeOffset", barrelSmokeOffset);
    v("barrelSmokeDuration", barrelSmokeDuration);
    v("shellRBPoolIndex", shellRBPoolIndex);
    v("shellEjectPosition", shellEjectPosition);
    v("shellEjectPositionZoom", shellEjectPositionZoom);
    v("shellEjectDelay", shellEjectDelay);
    v("shellScale", shellScale);
    v("shellForce", shellForce);
    v("shellUp", shellUp);
    v("shellSide", shellSide);
    v("shellForward", shellForward);
    v("shellRotateUp", shellRotateUp);
    v("shellRotateSide", shellRotateSide);
    v("shellDuration", shellDuration);
    v("useTracers", useTracers);
    v("tracerOffset", tracerOffset);
    v("tracerDist", tracerDist);
    v("tracerSwimDist", tracerSwimDist);
    v("tracerDistTp", tracerDistTp);
    v("doWeaponRoll", doWeaponRoll);
    v("rollSmoothSpeed", rollSmoothSpeed);
    v("rollSwayAmt", rollSwayAmt);
    v("zoomRollBob", zoomRollBob);
    v("walkRollBob", walkRollBob);
    v("sprintRollBob", sprintRollBob);
    v("strafeRoll", strafeRoll);
    v("blockRoll", blockRoll);
    v("backstabRoll", backstabRoll);
    v("fireSnd", fireSnd);
    v("reloadSnd", reloadSnd);
    v("reloadLastSnd", reloadLastSnd);
    v("noammoSnd", noammoSnd);
    v("readySnd", readySnd);
    v("pullSnd", pullSnd);
    v("meleeSnd", meleeSnd);
    v("fireVol", fireVol);
    v("fireAnim", fireAnim);
    v("reloadAnim", reloadAnim);
    v("readyAnim", readyAnim);
    v("putAwayAnim", putAwayAnim);
    v("meleeAnim", meleeAnim);
  }

  template <class M>
  static void methods(M& m) {
    m("Fire", &WeaponBehavior::Fire);
    m("InitializeWeapon", &WeaponBehavior::InitializeWeapon);
    m("CancelWeaponPull", &WeaponBehavior::CancelWeaponPull);
  }

  // ---- lifecycle ----
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  // ---- operations ----
  /// Tries to fire one shot now; refuses when a gate says no.
  void Fire();
  /// Spends one cartridge and casts the shot's rays (or throws the object); a melee swing
  /// waits for its blow first.
  Sequence FireOneShot();
  /// One reload: the whole magazine, or one shell step.
  Sequence Reload();
  /// Starts a reload when one is allowed and the magazine is not full; says whether it did.
  bool CheckForReload();
  /// Called by the inventory when the weapon is drawn.
  void InitializeWeapon();
  /// Clears the held-throw state.
  void CancelWeaponPull();
  /// The world direction of one pellet (not normalised).
  Vec3 SprayDirection();
  /// The camera kick of one shot.
  void WeaponKick();
  /// What one shot ray's hit does: pushes, damages, and shows the surface's effects.
  void HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast);

  // ---- queries ----
  /// The weapon is between two shots: it fired less than fireRate seconds before `now`.
  bool inFireInterval(double now) const { return now <= shootStartTime + fireRate; }
  /// A reload is running.
  bool reloadRunning() const { return reloadSequence_ != 0; }
  /// Stops a running reload where it stands (the inventory puts the weapon away).
  void CancelReload() { stopReload(); }
  /// Rays of the last shot that met something, the second casts through water included.
  int shotRayHits() const { return shotRayHits_; }

  /// The upgraded value of a scene value at a shop upgrade level: level 1 keeps it, each
  /// further level adds a tenth of it, level 0 gives nine tenths (single precision, whole
  /// part).
  static int upgraded(float value, int level);

  // ---- shot visuals (Fire starts them for every gun shot; lateUpdate rolls the weapon) ----
  /// The muzzle light and smoke, and the flash, which then fades at muzzleFlashReduction.
  void showMuzzleFlash();
  /// Once bulletsJustFired reaches barrelSmokeShots: smoke from the barrel for a while.
  Sequence barrelSmoke();
  /// A shell from the pool, pushed out of the ejection point.
  Sequence ejectShell();
  /// Turns the model about the muzzle's axis with the pose, sway, strafe and bob.
  void updateWeaponRoll(float deltaTime);

 private:
  /// Fades the muzzle flash and its light out, then hides them.
  Sequence fadeMuzzleFlash();
  /// Puts a smoke emitter in front of the view (the aimed form keeps to the view's axis).
  void placeSmoke(ParticleSystem& smoke, const Vec3& offset, bool aimedForm) const;

  // Firing (WeaponBehavior.cpp).
  /// The pieces of the player a weapon reaches (camera, rig, vitals, walker, controls,
  /// aiming, inventory); any of them may be missing.
  struct Rig;
  static Rig findRig(Engine& engine);
  /// The rig of the shot being fired, or else looked up now.
  Rig currentRig();
  /// Fire's gates and the shot, with the rig looked up once.
  void fireOnce(const Rig& rig);
  /// The single-shot mode is in use (the weapon's own or the one chosen by the mode control).
  bool singleShotMode() const;
  bool burstMode() const;
  /// A gun shot or throw: spends the cartridge and casts the rays (or throws) at once.
  void shootOnce();
  void castRays(const Vec3& cameraPosition, const Quat& cameraRotation, const Vec3& eye);
  void throwProjectile(const Vec3& cameraPosition, const Quat& cameraRotation, const Vec3& eye);
  void resolveHit(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast);
  Sequence meleeSwing();
  void startReload();
  void stopReload();
  /// The shot clock's time now: the audio clock, or game time while the audio clock stands.
  double shotClock();
  void playOnWeapon(const AudioClipPtr& clip, float volume = 1, float pitch = 1);
  void updateAmmoText();

  /// The rig while Fire runs, so a shot's pellets do not look it up again each.
  const Rig* shotRig_ = nullptr;
  Ref<AudioSource> fireSources_[2];
  Ref<AudioSource> otherSource_;
  int nextFireSource_ = 0;
  float firePitch_ = 1;
  /// The audio clock as sampled every 2 s while the fire control is let go.
  double sampledDspTime_ = -1;
  float dspSampleTime_ = -16;
  /// The shot clock runs on game time (the audio clock stood still at a shot).
  bool onGameClock_ = false;
  bool emptyClickState_ = false;
  bool underwaterClickState_ = false;
  /// One burst per press of the fire control.
  bool burstLatch_ = false;
  bool sprintState_ = false;
  /// The fire control was let go during a held throw that has not yet wound long enough.
  bool throwPending_ = false;
  /// An off-hand throw has begun winding since the grenade was drawn.
  bool offhandWindStarted_ = false;
  /// The shot leaving now is a released throw.
  bool releasedThrow_ = false;
  bool leftSwing_ = false;
  int shotRayHits_ = 0;
  /// Game time the current shell-by-shell step ends (reloadEndTime + its length, on the
  /// clock the step's wait uses).
  double reloadStepEnd_ = 0;
  int shownBullets_ = -1;
  int shownAmmo_ = -1;

  uint64_t reloadSequence_ = 0;
  uint64_t fireSequence_ = 0;
  uint64_t barrelSmokeSequence_ = 0;
  uint64_t muzzleFlashSequence_ = 0;
  /// The flash's opacity as it fades.
  float muzzleFlashAlpha_ = 0;
  /// Game time until which the running barrel smoke lasts (0: none runs).
  double barrelSmokeUntil_ = 0;

  /// The weapon roll's state: the roll angle and its rate, the smoothed strafe input, and
  /// the model's pose without the roll (taken again whenever something else moved it).
  struct WeaponRoll {
    float angle = 0;
    float velocity = 0;
    float strafe = 0;
    bool posed = false;
    /// The model the pose was taken from (another model takes its own).
    const Transform* model = nullptr;
    Vec3 basePosition{0};
    Quat baseRotation{1, 0, 0, 0};
    Vec3 writtenPosition{0};
    Quat writtenRotation{1, 0, 0, 0};
    /// The muzzle's point and forward axis in the model's own space.
    Vec3 muzzlePoint{0};
    Vec3 muzzleAxis{0, 0, 1};
  };
  WeaponRoll roll_;
};

}  // namespace rl
