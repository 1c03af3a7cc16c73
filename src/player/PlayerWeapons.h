#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace rl {

class AudioSource;
class GP_manager;
class SceneObject;
class WeaponBehavior;

/// The weapons the player carries, on the weapon holder below the main camera
/// (CameraControl::weaponObj). It decides which weapons are carried (the shop's primary and
/// secondary guns, the grenade and the empty hands), switches between them with a put-away
/// and draw, throws grenades as a quick off-hand action, drops weapons, and keeps the game
/// state record told which gun is in hand.
class PlayerWeapons : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerWeapons";

  // ---- designer fields ----
  /// The weapon objects in inventory order; a weapon's position is its weaponNumber.
  std::vector<Ref<SceneObject>> weaponOrder;
  /// The grenade weapons; the first is in use at start.
  std::vector<Ref<SceneObject>> grenadeOrder;
  /// Most weapons that count toward the inventory.
  int maxWeapons = 10;
  /// A weapon that can be neither dropped nor counted.
  int backupWeapon = 1;
  /// The weapon-switch sound.
  AudioClipPtr changesnd;
  /// The muzzle flash's tint under water.
  Vec3 waterMuzzleFlashColor{0.5f, 0.7f, 1.0f};
  /// Seconds a fresh shell rides with the weapon holder (normal, bullet time, dead-zone
  /// aiming).
  float shellParentTime = 0.5f;
  float shellBtParentTime = 1.0f;
  float shellDzParentTime = 0.5f;
  /// Where a dropped weapon's pick-up copy appears (metres ahead of the camera) and the
  /// speed it is thrown at along the view (metres per second).
  float dropForward = 0.6f;
  float dropForce = 3;

  // ---- state ----
  std::vector<Ref<WeaponBehavior>> weaponBehaviors;
  /// Index selected at start: the primary gun + 2.
  int firstWeapon = 0;
  /// Inventory index of the current grenade.
  int grenadeWeapon = 0;
  /// Carried weapons that count toward maxWeapons.
  int totalWeapons = 0;
  /// Index into weaponOrder of the weapon in hand.
  int currentWeapon = 0;
  /// Position of the current grenade in grenadeOrder.
  int currentGrenade = 0;
  Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
  Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;
  float switchTime = -10;
  float sprintSwitchTime = -10;
  /// A weapon switch is under way (true until 0.87 s after switchTime).
  bool switching = false;
  bool sprintSwitching = false;
  /// The grenade was chosen with the grenade-select control.
  bool displayingGrenade = false;
  float grenDisplayTime = -10;
  /// The weapon to return to after a grenade.
  int prevWepToGrenIndex = 0;
  bool pullGrenadeState = false;
  bool grenadeThrownState = false;
  bool offhandThrowActive = false;
  bool dropWeapon = false;
  bool deadDropped = false;
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("weaponOrder", weaponOrder);
    v("grenadeOrder", grenadeOrder);
    v("maxWeapons", maxWeapons);
    v("backupWeapon", backupWeapon);
    v("changesnd", changesnd);
    v("waterMuzzleFlashColor", waterMuzzleFlashColor);
    v("shellParentTime", shellParentTime);
    v("shellBtParentTime", shellBtParentTime);
    v("shellDzParentTime", shellDzParentTime);
    v("dropForward", dropForward);
    v("dropForce", dropForce);
    v("currentWeapon", currentWeapon);
  }

  template <class M>
  static void methods(M& m) {
    m("DropWeapon", &PlayerWeapons::DropWeapon);
    m("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons);
    m("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
  }

  void start() override;
  void update() override;

  /// Switches to the weapon at `index` (put away, draw).
  Sequence SelectWeapon(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
  /// After a second, returns from a displayed grenade to the previous weapon.
  Sequence DisplayGrenadeSwitch();
  /// Drops the weapon at that index and selects another.
  void DropWeapon(int weapon);
  void UpdateTotalWeapons();
  /// Marks every weapon carried and fills each reserve.
  void GiveAllWeaponsAndAmmo();

  /// The behaviour of the weapon in hand, or null when the index or the object holds none.
  WeaponBehavior* CurrentWeaponBehavior() const;
  /// The behaviour at an inventory index, or null when the index or the object holds none.
  WeaponBehavior* weaponBehaviorAt(int index) const;

 private:
  SceneObject* weaponObjectAt(int index) const;
  /// The controls of one frame once the start and switch gates have let them through.
  void readWeaponControls(float now);
  void selectNextGrenade(float now);
  /// The nearest carried, selectable index below (`upward` false) or above the weapon in
  /// hand, wrapping round the inventory; -1 when there is none.
  int cycleTarget(bool upward) const;
  /// Pauses the switch sound while game time stands still and resumes it after.
  void holdSwitchSound(float timeScale);

  Ref<AudioSource> switchSound_;
  bool switchSoundHeld_ = false;
  bool sprintWasActive_ = false;
};

}  // namespace rl
