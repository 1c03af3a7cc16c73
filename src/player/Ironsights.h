#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/FieldCodecs.h"

namespace rl {

/// How the zoom control aims: while held, toggled by taps, or both (a tap toggles, a
/// hold aims until let go).
enum class ZoomType { hold = 0, toggle = 1, both = 2 };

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

  // ---- state ----
  /// A reload is running (set and cleared by the weapon); blocks aiming.
  bool reloading = false;
  /// Deadzone aiming.
  bool dzAiming = false;
  /// The gun's landing dip, written by the camera rig.
  float jumpAmt = 0;
  /// Gun sway offsets (the gun lags behind view turns).
  float side = 0;
  float raise = 0;
  /// Smooth-noise modulation of the camera's bob tilt.
  float perlinHeight = 1;
  Vec3 camBobPerlinAmt{1, 1, 1};
  float nextFov = 75;
  float newFov = 75;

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
  }

  /// Hold-time that separates a tap of the zoom control from a hold, by zoomMode.
  float zoomDelay() const;
};

}  // namespace rl
