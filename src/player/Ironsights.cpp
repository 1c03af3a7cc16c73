#include "player/Ironsights.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/VerticalBob.h"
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
    if (table.size != kPerlinStances) {
      Log::warning(
          "Ironsights on {}: {} has {} entries, not one per stance ({}); a stance "
          "without one gets no noise bob",
          object().path(), table.name, table.size, kPerlinStances);
    }
  }
  if (Camera* main = Camera::main(engine())) {
    newFov = main->fieldOfView;
  }
}

void Ironsights::update() {
  const Time& time = engine().time();
  updateFieldOfView(time.deltaTime);
  writeBobAmounts();
  updatePerlinBob(static_cast<float>(time.time));
}

void Ironsights::updateFieldOfView(float deltaTime) {
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  const FPSPlayer* player = object().component<FPSPlayer>();
  const bool aiming = player != nullptr && player->zoomed && !reloading;
  if (aiming) {
    FovSmoothSpeed = 0.09f;
    nextFov = PlayerPref::CurrentWeaponName == kScopedWeapon ? static_cast<float>(PlayerPref::Fov)
                                                             : zoomFovFallback;
  } else {
    FovSmoothSpeed = 0.18f;
    const bool sprintingForward = walker != nullptr && walker->sprintActive && !walker->crouched &&
                                  !walker->prone && !reloading && walker->inputY > 0.1f &&
                                  std::abs(walker->inputX) < 0.75f;
    nextFov = sprintingForward ? sprintFov : defaultFov;
  }
  newFov = smoothDamp(newFov, nextFov, fovVelocity_, FovSmoothSpeed, deltaTime);
  Camera* main = Camera::main(engine());
  if (main == nullptr) {
    return;
  }
  main->fieldOfView = newFov;
  if (SceneObject* weaponCameraObject = main->object().findChild(kWeaponCamera)) {
    if (Camera* weaponCamera = weaponCameraObject->component<Camera>()) {
      weaponCamera->fieldOfView = newFov - weaponCamFovDiff;
    }
  }
}

void Ironsights::writeBobAmounts() {
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  const FPSPlayer* player = object().component<FPSPlayer>();
  const BobAmounts* stance = &walkBob;
  if (player != nullptr && player->zoomed && !reloading) {
    stance = &zoomBob;
  } else if (walker != nullptr && walker->sprintActive) {
    stance = &sprintBob;
  } else if (walker != nullptr && walker->crouched) {
    stance = &crouchBob;
  } else if (walker != nullptr && walker->prone) {
    stance = &proneBob;
  }
  if (VerticalBob* vertical = object().component<VerticalBob>()) {
    vertical->bobbingSpeed = stance->speed;
    vertical->bobbingAmount = stance->vertical;
    vertical->pitchingAmount = stance->pitch;
    vertical->rollingAmount = stance->roll;
    vertical->yawingAmount = stance->yaw;
  }
  if (HorizontalBob* horizontal = object().component<HorizontalBob>()) {
    horizontal->bobbingSpeed = stance->speed;
    horizontal->bobbingAmount = stance->horizontal;
  }
}

void Ironsights::updatePerlinBob(float now) {
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  const FPSPlayer* player = object().component<FPSPlayer>();
  const auto stance = static_cast<size_t>(
      perlinStance(player != nullptr && player->zoomed, walker != nullptr && walker->sprintActive,
                   walker != nullptr && walker->crouched, walker != nullptr && walker->prone));
  weaponPerlinAmt = 1;
  const bool listed = stance < perlinFactors.size() && stance < CamBobAmts.size() &&
                      stance < perlinScales.size() && stance < perlinSpeeds.size();
  if (!usePerlinNoise || !listed) {
    perlinHeight = 1;
    perlinWidth = 1;
    camBobPerlinAmt = Vec3(1);
    return;
  }
  const float f = perlinFactors[stance];
  const float s = perlinScales[stance];
  const float v = perlinSpeeds[stance];
  camBobPerlinAmt = CamBobAmts[stance];
  perlinHeight = s * perlinNoise(0, now * v) * f + (1 - f);
  perlinWidth = s * perlinNoise(now * v, 0) * f + (1 - f);
}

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
