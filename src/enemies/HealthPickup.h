#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class FPSPlayer;
class GP_manager;
class MinimapMarker;
class SceneObject;
class Transform;

/// A first-aid kit lying in the level (tag "Usable"), taken with the use action: it heals
/// a hurt player by healthToAdd, shows the mission's health notice and takes its minimap
/// marker off the map. A player at full health leaves it lying.
class HealthPickup : public Component {
 public:
  static constexpr const char* kTypeName = "HealthPickup";

  // ---- designer fields ----
  float healthToAdd = 25;
  /// The kit disappears when used.
  bool removeOnUse = true;
  AudioClipPtr pickupSound;
  AudioClipPtr fullSound;
  /// The reticle shown while the player looks at it.
  std::string healthPickupReticle;
  /// The kit's marker on the minimap, or none.
  Ref<MinimapMarker> MMIcon;

  // ---- state ----
  Transform* myTransform = nullptr;
  /// The player last healed.
  Ref<FPSPlayer> FPSPlayerComponent;
  /// The mission manager, or none outside a mission.
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("healthToAdd", healthToAdd);
    v("removeOnUse", removeOnUse);
    v("pickupSound", pickupSound);
    v("fullSound", fullSound);
    v("healthPickupReticle", healthPickupReticle);
    v("MMIcon", MMIcon);
  }

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &HealthPickup::PickUpItemByPath);
    m("FreePooledObjects", &HealthPickup::FreePooledObjects);
  }

  void start() override;

  /// Heals the player on `player` (its FPSPlayer) when hurt, and removes the kit.
  void PickUpItem(SceneObject& player);
  /// The "PickUpItem" message: the player object named by its path.
  void PickUpItemByPath(std::string playerPath);
  /// Returns the bullet marks stuck to the kit to the object pool.
  void FreePooledObjects();

  /// Taken and on its way out.
  bool used() const { return used_; }

 private:
  /// Hides the minimap marker, takes it off the map and removes it a second later.
  void dropMarker();

  bool used_ = false;
};

}  // namespace rl
