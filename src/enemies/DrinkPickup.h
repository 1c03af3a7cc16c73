#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class FPSPlayer;
class SceneObject;
class Transform;

/// A canteen lying in the level (tag "Usable") for the player's optional thirst meter,
/// taken with the use action: it lowers the meter by thirstToRemove and heals by
/// healthToRestore. A player without the meter, or with it empty, leaves it lying. Its
/// sounds play whatever the sound setting.
class DrinkPickup : public Component {
 public:
  static constexpr const char* kTypeName = "DrinkPickup";

  // ---- designer fields ----
  /// The item disappears when used.
  bool removeOnUse = true;
  AudioClipPtr pickupSound;
  AudioClipPtr fullSound;
  /// Points taken off the thirst meter (never below 0).
  int thirstToRemove = 15;
  /// Hit points restored, at most what is missing to the player's maximum.
  int healthToRestore = 5;

  // ---- state ----
  /// The player, from the main camera's rig, and its vitals; found at start.
  Ref<SceneObject> playerObj;
  Ref<FPSPlayer> FPSPlayerComponent;
  Transform* myTransform = nullptr;

  template <class V>
  void fields(V& v) {
    v("removeOnUse", removeOnUse);
    v("pickupSound", pickupSound);
    v("fullSound", fullSound);
    v("thirstToRemove", thirstToRemove);
    v("healthToRestore", healthToRestore);
  }

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &DrinkPickup::PickUpItemFor);
    m("FreePooledObjects", &DrinkPickup::FreePooledObjects);
  }

  void start() override;

  /// The player's use: drunk when the thirst meter has points to lose.
  void PickUpItem();
  /// The "PickUpItem" message, which names the player object.
  void PickUpItemFor(std::string /*playerPath*/) { PickUpItem(); }
  /// Returns the bullet marks stuck to the item to the object pool.
  void FreePooledObjects();

  /// Taken and on its way out.
  bool used() const { return used_; }

 private:
  FPSPlayer* player();

  bool used_ = false;
};

}  // namespace rl
