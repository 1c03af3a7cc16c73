#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/FieldCodecs.h"

namespace rl {

/// How the zoom control aims: while held, toggled by taps, or both (a tap toggles, a
/// hold aims until let go).
enum class ZoomType { hold = 0, toggle = 1, both = 2 };

/// The head and gun bob of one stance: sideways and up-down amounts, the bob's pitch, roll
/// and yaw, and the step speed.
struct BobAmounts {
  float horizontal = 0;
  float vertical = 0;
  float pitch = 0;
  float roll = 0;
  float yaw = 0;
  float speed = 0;

  template <class V>
  void fields(V& v) {
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("pitch", pitch);
    v("roll", roll);
    v("yaw", yaw);
    v("speed", speed);
  }
};

// Scene data writes a zoom mode by name ("both") or by number.
bool readJson(const Json& j, ZoomType& out, ReadContext& ctx);
Json writeJson(const ZoomType& mode);

class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

/// The aiming on the player: decides each frame whether the gun in hand is aimed (the
/// zoom control and the weapon's state), and from that the field of view of the main and
/// weapon cameras, where the weapon object sits below the weapon holder (sight, hip or
/// sprint position, with the strafe lean, idle sway, the gun sway's lag, the bob and the
/// kick-back depth), the sights sounds, the head bob's amounts by stance, and the roll and
/// tilt values the camera rig reads.
class Ironsights : public Component {
 public:
  static constexpr const char* kTypeName = "Ironsights";

  // ---- designer fields ----
  float defaultFov = 75;
  float sprintFov = 85;
  float weaponCamFovDiff = 20;
  ZoomType zoomMode = ZoomType::both;
  float walkStrafeRoll = 1;
  float sprintStrafeRoll = 2;
  float lookRoll = 1;
  float btLookRoll = 1;
  float swimLookRoll = 1;
  float rollReturnSpeed = 4;
  float rollReturnSpeedSwim = 2;
  bool usePerlinNoise = true;
  /// Played once on raising and once on lowering the sights (guns only).
  AudioClipPtr sightsUpSnd;
  AudioClipPtr sightsDownSnd;
  /// Smoothing time of the gun's bob offsets.
  float bobDampSpeed = 0.1f;
  /// The gun's side and up bob while sprinting, as shares of the head bob.
  float gunRunSide = 1;
  float gunRunUp = 1;
  /// How far each walking step pushes the gun along its depth.
  float zBobWalk = 1;
  /// Head and gun bob amounts by stance; the amounts in use move toward the stance's.
  BobAmounts walkBob{0.05f, 0.11f, 0.0175f, 0.01f, 0.01f, 12};
  BobAmounts crouchBob{0.075f, 0.11f, 0.025f, 0.055f, 0.055f, 8};
  BobAmounts proneBob{0.25f, 0.075f, 0.04f, 0.03f, 0.1f, 8};
  BobAmounts zoomBob{0.016f, 0.0075f, 0.001f, 0.008f, 0.008f, 8};
  BobAmounts sprintBob{0.135f, 0.16f, 0.12f, 0.075f, 0.075f, 19};
  /// The breathing bob standing still, and the swell while swimming.
  float idleBobAmt = 1;
  float swimBobAmt = 1;
  /// Smooth-noise bob by stance (walk, aim, crouch, prone, sprint): how much of the bob the
  /// noise drives, the camera tilt amounts, the noise's scale and its speed.
  std::vector<float> perlinFactors{0.5f, 0.2f, 0.5f, 0.5f, 0.6f};
  std::vector<Vec3> CamBobAmts{Vec3(1), Vec3(1), Vec3(1), Vec3(1), Vec3(1.25f)};
  std::vector<float> perlinScales{2, 2, 2, 2, 2};
  std::vector<float> perlinSpeeds{1, 0.5f, 0.8f, 0.6f, 1.6f};

  // ---- state ----
  /// A reload is running (set and cleared by the weapon); blocks aiming.
  bool reloading = false;
  /// Deadzone aiming: the gun aims inside its box, independently of the view.
  bool dzAiming = false;
  /// A backstab is possible (a melee weapon behind an unaware target).
  bool canBackstab = false;
  /// The gun in hand is aimed this frame (the zoom control and every condition on it).
  bool aimed = false;
  /// The sights-up sound may play (cleared after playing it, set again on lowering).
  bool zoomSfxState = true;
  /// The gun's landing dip, written by the camera rig.
  float jumpAmt = 0;
  /// The gun lowered while the inventory switches weapons (0 at rest).
  float switchMove = 0;
  /// Gun sway offsets (the gun lags behind view turns), written by the gun sway.
  float side = 0;
  float raise = 0;
  /// The strafe lean's share in use (moves toward the weapon's strafeSideZoom or
  /// strafeSideUnzoom).
  float strafeSideAmt = 0.5f;
  /// The sight, hip or sprint position the gun is held at this frame (side and height).
  float horizontalGunPosAmt = -0.02f;
  float gunup = 0.015f;
  /// The kick-back depth in use (eases toward the weapon's kickBackAmtZoom or
  /// kickBackAmtUnzoom).
  float kickBackAmt = 0;
  /// Bob amounts in use: the head's vertical bob, roll, yaw and pitch, and the gun's side
  /// bob.
  float HBamt = 0.075f;
  float HRamt = 0.125f;
  float HYamt = 0.125f;
  float HPamt = 0.1f;
  float GBamt = 0.075f;
  /// Smoothing times of the gun's position: side and height, and depth.
  float yDampSpeed = 0.09f;
  float zDampSpeed = 0.1f;
  /// Where the weapon object in hand should sit (its local position) and where it is.
  Vec3 gunTarget{0};
  Vec3 gunPosition{0};
  /// Smooth-noise modulation of the camera's bob tilt and the gun's bob.
  float perlinHeight = 1;
  float perlinWidth = 1;
  /// The gun's own share of the noise bob (the weapon's perlinBobAmts for the stance).
  float weaponPerlinAmt = 1;
  Vec3 camBobPerlinAmt{1, 1, 1};
  float nextFov = 75;
  float newFov = 75;
  /// Smoothing time of the field of view (shorter raising the sights than lowering them).
  float FovSmoothSpeed = 0.15f;

  template <class V>
  void fields(V& v) {
    v("defaultFov", defaultFov);
    v("sprintFov", sprintFov);
    v("weaponCamFovDiff", weaponCamFovDiff);
    v("zoomMode", zoomMode);
    v("walkStrafeRoll", walkStrafeRoll);
    v("sprintStrafeRoll", sprintStrafeRoll);
    v("lookRoll", lookRoll);
    v("btLookRoll", btLookRoll);
    v("swimLookRoll", swimLookRoll);
    v("rollReturnSpeed", rollReturnSpeed);
    v("rollReturnSpeedSwim", rollReturnSpeedSwim);
    v("usePerlinNoise", usePerlinNoise);
    v("sightsUpSnd", sightsUpSnd);
    v("sightsDownSnd", sightsDownSnd);
    v("bobDampSpeed", bobDampSpeed);
    v("gunRunSide", gunRunSide);
    v("gunRunUp", gunRunUp);
    v("zBobWalk", zBobWalk);
    v("walkBob", walkBob);
    v("crouchBob", crouchBob);
    v("proneBob", proneBob);
    v("zoomBob", zoomBob);
    v("sprintBob", sprintBob);
    v("idleBobAmt", idleBobAmt);
    v("swimBobAmt", swimBobAmt);
    v("perlinFactors", perlinFactors);
    v("CamBobAmts", CamBobAmts);
    v("perlinScales", perlinScales);
    v("perlinSpeeds", perlinSpeeds);
  }

  void start() override;
  void update() override;

  /// The stance's entry in the noise-bob tables: 1 aiming, else 4 sprinting, 2 crouched,
  /// 3 prone, 0 otherwise.
  static int perlinStance(bool aiming, bool sprinting, bool crouched, bool prone);

  /// Hold-time that separates a tap of the zoom control from a hold, by zoomMode.
  float zoomDelay() const;

  /// A firing weapon rather than a melee one (the sights sounds and the aimed sway).
  static bool isGun(const WeaponBehavior& weapon);

 private:
  /// What the aiming reads this frame; any part may be missing.
  struct Parts {
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    PlayerWeapons* weapons = nullptr;
    WeaponBehavior* weapon = nullptr;
  };
  Parts findParts() const;
  /// Whether the gun in hand may be aimed now, the zoom control aside.
  bool aimAllowed(const Parts& parts, float now) const;
  /// Sprinting forward: the wide field of view and the sprint position.
  bool sprintingForward(const Parts& parts) const;
  void enterOrLeaveAim(const Parts& parts, bool nowAimed);
  void updateFieldOfView(const Parts& parts, float deltaTime);
  void updateGunPosition(const Parts& parts, float now, float deltaTime);
  void updateBobAmounts(const Parts& parts, float smoothDelta);
  void updatePerlinBob(const Parts& parts, float now);
  void playSightsSound(const AudioClipPtr& clip);

  float fovVelocity_ = 0;
  Vec3 gunVelocity_{0};
  float kickBackVelocity_ = 0;
  /// The gun's side and up bob, smoothed.
  float sideBob_ = 0;
  float upBob_ = 0;
  float sideBobVelocity_ = 0;
  float upBobVelocity_ = 0;
  /// The gun has been placed once (the first placement is not eased in).
  bool gunPlaced_ = false;
};

}  // namespace rl
