#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace rl {

class SceneObject;
class Transform;

/// A gun lying in the level (also the gun a dead soldier drops), taken with the use
/// action: a gun not carried joins the inventory (one droppable gun goes when it is full)
/// and is drawn; a carried one gives a magazine of ammunition.
class WeaponPickup : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponPickup";

  /// The weapon this gives, by its inventory index.
  int weaponNumber = 0;
  /// Removed when taken.
  bool removeOnUse = true;
  AudioClipPtr pickupSound;
  AudioClipPtr fullSound;
  /// The reticle shown while the player looks at it.
  std::string weaponPickupReticle;

  // ---- state ----
  /// The carried weapon of the same number.
  Ref<SceneObject> weaponObj;
  Transform* myTransform = nullptr;
  /// Inventory index of the weapon dropped in exchange.
  int weaponToDrop = 0;
  float removeTime = 0;
  float startTime = 0;

  template <class V>
  void fields(V& v) {
    v("weaponNumber", weaponNumber);
    v("removeOnUse", removeOnUse);
    v("pickupSound", pickupSound);
    v("fullSound", fullSound);
    v("weaponPickupReticle", weaponPickupReticle);
  }

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &WeaponPickup::PickUpItemFor);
    m("DestroyWeapon", &WeaponPickup::StartDestroyWeapon);
    m("RemovePickup", &WeaponPickup::RemovePickup);
    m("FreePooledObjects", &WeaponPickup::FreePooledObjects);
  }

  void start() override;

  /// The player's use.
  void PickUpItem();
  /// The "PickUpItem" message, which names the player object.
  void PickUpItemFor(std::string /*playerPath*/) { PickUpItem(); }
  /// Removes the pick-up after `waitTime` seconds (a dropped soldier's gun).
  Sequence DestroyWeapon(float waitTime);
  void StartDestroyWeapon(float waitTime) { startSequence(DestroyWeapon(waitTime)); }
  /// Plays the pick-up sound and removes the pick-up.
  void RemovePickup();
  /// Returns the bullet marks stuck to the gun to the object pool.
  void FreePooledObjects();
};

}  // namespace rl
