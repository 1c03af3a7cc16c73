#pragma once

#include <vector>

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

/// The aiming view: the field of view by stance and aim, the head and gun bob amounts by
/// stance, and the roll and tilt values the camera rig reads. The gun's sight positions
/// and sounds come with the weapons.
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
  /// Field of view while aiming a gun other than the scoped one.
  float zoomFovFallback = 55;
  /// Head bob amounts by stance.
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
  /// Deadzone aiming.
  bool dzAiming = false;
  /// The gun's landing dip, written by the camera rig.
  float jumpAmt = 0;
  /// How far the gun in hand is lowered while the inventory switches weapons (negative
  /// down; 0 at rest), written by the inventory.
  float switchMove = 0;
  /// Gun sway offsets (the gun lags behind view turns).
  float side = 0;
  float raise = 0;
  /// Smooth-noise modulation of the camera's bob tilt.
  float perlinHeight = 1;
  float perlinWidth = 1;
  /// The gun's own share of the noise bob (the weapon's; 1 until the weapons come).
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
    v("zoomFovFallback", zoomFovFallback);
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

 private:
  void updateFieldOfView(float deltaTime);
  void writeBobAmounts();
  void updatePerlinBob(float now);

  float fovVelocity_ = 0;
};

}  // namespace rl
