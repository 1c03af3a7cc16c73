/*
 * Heals a hurt player from a kit, then updates the mission notice, minimap marker and sound, and
 * finally removes the kit if it is single-use. The use action and the path-named message end in
 * the same method, so both obey the same checks. The mission manager is fetched once at start and
 * may be absent.
 */
#include "enemies/HealthPickup.h"

#include "enemies/PickupSupport.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MinimapMarker.h"
#include "player/FPSPlayer.h"
#include "player/WeaponEffects.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// Seconds a used kit's marker object lingers after the marker leaves the map.
constexpr float kMarkerLinger = 1;

}  // namespace

void HealthPickup::start() {
  myTransform = &transform();
  pickup::ignorePlayerBody(object());
  Ob_GPmanaer = pickup::missionManager(engine());
}

void HealthPickup::PickUpItem(SceneObject& player) {
  if (used_) {
    return;
  }
  FPSPlayer* vitals = player.component<FPSPlayer>();
  if (!vitals) {
    Log::warning("HealthPickup on {}: {} has no FPSPlayer to heal; the kit stays", object().path(),
                 player.path());
    return;
  }
  FPSPlayerComponent = vitals;
  // Leaving here, before healing, keeps the kit and its marker for later: at 100 of 100 nothing is
  // spent, at 99 the kit is used.
  if (vitals->hitPoints >= vitals->maximumHitPoints) {
    return;
  }
  vitals->HealPlayer(healthToAdd, false);
  if (PlayerPref::is_apply_chang) {
    if (GP_manager* manager = Ob_GPmanaer.get()) {
      manager->healthTextanimate();
    }
    dropMarker();
  }
  if (PlayerPref::IsSoundOn) {
    pickup::playSound(engine(), pickupSound, transform().position());
  }
  if (removeOnUse) {
    // Set before the destroy call so that a second use is refused while the object still exists. A
    // reusable kit never sets it and can heal again.
    used_ = true;
    FreePooledObjects();
    engine().destroy(object());
  }
}

void HealthPickup::PickUpItemByPath(std::string playerPath) {
  SceneObject* player = engine().find(playerPath);
  if (!player) {
    Log::warning("HealthPickup on {}: no player object \"{}\" to heal; the kit stays",
                 object().path(), playerPath);
    return;
  }
  PickUpItem(*player);
}

void HealthPickup::FreePooledObjects() {
  WeaponEffects::RecycleBulletMarks(object());
}

void HealthPickup::dropMarker() {
  MinimapMarker* icon = MMIcon.get();
  if (icon == nullptr) {
    return;
  }
  icon->retire(object(), kMarkerLinger);
  // Cleared so that another use of a reusable kit does not retire the same marker twice.
  MMIcon = nullptr;
}

}  // namespace rl
