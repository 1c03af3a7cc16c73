#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class GP_manager;
class PlayerWeapons;
class SceneObject;
class Transform;
class WeaponBehavior;

/// Ammunition lying in the level (tag "Usable"), taken with the use action: its rounds
/// always go to the gun in hand, up to that gun's most. A gun already at its most leaves
/// the box lying. Placed in the level or taken from the object pool (`objectPoolIndex`).
class AmmoPickup : public Component {
 public:
  static constexpr const char* kTypeName = "AmmoPickup";

  // ---- designer fields ----
  /// The weapon that receives the rounds; set to the gun in hand when taken.
  int weaponNumber = 0;
  /// Pool entry the item came from; 0 when placed in the level.
  int objectPoolIndex = 0;
  /// The item disappears when used.
  bool removeOnUse = true;
  AudioClipPtr pickupSound;
  AudioClipPtr fullSound;
  /// Rounds added to the weapon's reserve.
  int ammoToAdd = 1;
  /// The reticle shown while the player looks at it.
  std::string ammoPickupReticle;

  // ---- state ----
  /// The weapon that receives the rounds, and its behaviour.
  Ref<SceneObject> weaponObj;
  Ref<WeaponBehavior> WeaponBehaviorComponent;
  /// The player's inventory, found at start.
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Transform* myTransform = nullptr;
  /// The mission manager, or none outside a mission.
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("weaponNumber", weaponNumber);
    v("objectPoolIndex", objectPoolIndex);
    v("removeOnUse", removeOnUse);
    v("pickupSound", pickupSound);
    v("fullSound", fullSound);
    v("ammoToAdd", ammoToAdd);
    v("ammoPickupReticle", ammoPickupReticle);
  }

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &AmmoPickup::PickUpItemFor);
    m("FreePooledObjects", &AmmoPickup::FreePooledObjects);
  }

  void onEnable() override;
  void start() override;

  /// The player's use: the rounds go to the gun in hand, and the item goes.
  void PickUpItem();
  /// The "PickUpItem" message, which names the player object; the rounds go to the gun
  /// in hand, so the name is not needed.
  void PickUpItemFor(std::string /*playerPath*/) { PickUpItem(); }
  /// Returns the bullet marks stuck to the item to the object pool.
  void FreePooledObjects();

  /// Taken and on its way out (a pooled item is fresh again when the pool hands it out).
  bool used() const { return used_; }

 private:
  PlayerWeapons* inventory();
  /// Gives the item back to its pool entry, or removes a placed one.
  void removeItem();

  bool used_ = false;
};

}  // namespace rl
