/*
 * Turns each frame's input into weapon changes. At start the weapon objects are paired with their
 * behaviours, the shop's guns are marked as carried and a first weapon is selected. An update
 * first hands back from a thrown grenade, then reads the controls unless a switch, an airborne
 * sprint or firing stands in the way, and last works out the timed locks again. Keys, cycling,
 * grenades and drops all lead to SelectWeapon, which may refuse, and otherwise lowers the old gun
 * and activates the new one. The grenade flags decide what it accepts, so they must change in the
 * right order around it.
 */
#include "player/PlayerWeapons.h"

#include <array>
#include <cstddef>

#include "mission/GP_manager.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// A switch is under way this long after it began; the controls wait for it.
constexpr float kSwitchDuration = 0.87f;
/// Sprinting locks the drop control this long after it starts.
constexpr float kSprintSwitchDuration = 0.44f;
/// Nothing is switched, dropped or thrown this long after the level loads.
constexpr double kLevelSettleTime = 2.0;
/// The switch sound and the camera's switch motion wait this long after the level loads.
constexpr double kSwitchSoundDelay = 1.0;
/// The gun in hand goes down this far while it is put away (upright long guns further).
constexpr float kLowerAmount = -0.4f;
constexpr float kLowerAmountVertical = -1.2f;
/// How long the old gun takes to go down before the new one is drawn.
constexpr float kPutAwayTime = 0.2f;
/// A newly drawn weapon starts this far below its rest position and rises into view.
constexpr float kDrawDrop = 0.3f;
/// A displayed grenade stays in hand this long before the previous weapon comes back.
constexpr float kGrenadeDisplayTime = 1.0f;
/// The grenade-select control stays spent this long after it was used.
constexpr float kGrenadeDisplayLock = 2.0f;
/// An off-hand throw counts as drawn this long before the previous weapon comes back.
constexpr float kOffhandReturnLead = 0.5f;

/// The number controls "Select Weapon 1" to "Select Weapon 9", by the index they select.
constexpr std::array<bool InputControl::*, 9> kNumberControls{
    &InputControl::selectWeap1Press, &InputControl::selectWeap2Press,
    &InputControl::selectWeap3Press, &InputControl::selectWeap4Press,
    &InputControl::selectWeap5Press, &InputControl::selectWeap6Press,
    &InputControl::selectWeap7Press, &InputControl::selectWeap8Press,
    &InputControl::selectWeap9Press};

/// The camera rig the weapon holder hangs from (its parent), else the main camera's.
CameraControl* rigOf(const PlayerWeapons& weapons) {
  if (CameraControl* rig = weapons.object().componentInParent<CameraControl>()) {
    return rig;
  }
  return CameraControl::main(weapons.engine());
}

// Goes from the camera rig to its player object on each call, so nothing is cached. The result is
// null when the rig, the player or the component is absent, and callers have to allow for that.
template <class T>
T* playerComponent(const PlayerWeapons& weapons) {
  CameraControl* rig = rigOf(weapons);
  SceneObject* player = rig ? rig->playerObj.get() : nullptr;
  return player ? player->component<T>() : nullptr;
}

/// Plays a motion the animation lists; an object without it simply does not move.
void playIfListed(Animation* anim, const std::string& clip) {
  if (anim != nullptr && !clip.empty()) {
    anim->Play(clip);
  }
}

}  // namespace

SceneObject* PlayerWeapons::weaponObjectAt(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size())) {
    return nullptr;
  }
  return weaponOrder[static_cast<size_t>(index)].get();
}

WeaponBehavior* PlayerWeapons::weaponBehaviorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponBehaviors.size())) {
    return nullptr;
  }
  return weaponBehaviors[static_cast<size_t>(index)].get();
}

// The list of behaviours is filled in start(), so before that, or where an entry is empty, the
// weapon object itself is asked.
WeaponBehavior* PlayerWeapons::CurrentWeaponBehavior() const {
  if (WeaponBehavior* weapon = weaponBehaviorAt(currentWeapon)) {
    return weapon;
  }
  SceneObject* weapon = weaponObjectAt(currentWeapon);
  return weapon ? weapon->component<WeaponBehavior>() : nullptr;
}

void PlayerWeapons::start() {
  weaponBehaviors.clear();
  for (size_t i = 0; i < weaponOrder.size(); ++i) {
    SceneObject* weapon = weaponOrder[i].get();
    WeaponBehavior* behavior = weapon ? weapon->component<WeaponBehavior>() : nullptr;
    if (behavior == nullptr) {
      Log::warning("PlayerWeapons on {}: weaponOrder[{}] is not a weapon (no WeaponBehavior)",
                   object().path(), i);
    }
    // Added even when null, so that both lists keep the same indices; skipping an entry would
    // shift each later weapon by one.
    weaponBehaviors.emplace_back(behavior);
  }

  // The shop's primary gun is drawn first; both chosen guns are carried.
  firstWeapon = PlayerPref::primarygun + 2;
  PlayerPref::CurrentGunIndex = firstWeapon;
  for (const int gun : {PlayerPref::primarygun, PlayerPref::secondarygun}) {
    if (WeaponBehavior* weapon = weaponBehaviorAt(gun + 2)) {
      weapon->haveWeapon = true;
    } else {
      Log::warning("PlayerWeapons on {}: the shop's gun {} has no weapon at inventory index {}",
                   object().path(), gun, gun + 2);
    }
  }
  // Numbering comes before the grenade setup below, which copies weaponNumber into grenadeWeapon.
  for (size_t i = 0; i < weaponBehaviors.size(); ++i) {
    if (WeaponBehavior* weapon = weaponBehaviors[i].get()) {
      weapon->weaponNumber = static_cast<int>(i);
    }
  }

  // The switch sound plays flat, on a source of its own.
  AudioSource& sound = object().addComponent<AudioSource>();
  sound.playOnAwake = false;
  sound.spatialBlend = 0;
  sound.clip = changesnd;
  switchSound_ = &sound;

  currentGrenade = 0;
  SceneObject* grenade = grenadeOrder.empty() ? nullptr : grenadeOrder.front().get();
  GrenadeWeaponBehaviorComponent = grenade ? grenade->component<WeaponBehavior>() : nullptr;
  if (WeaponBehavior* first = GrenadeWeaponBehaviorComponent.get()) {
    grenadeWeapon = first->weaponNumber;
  }

  WeaponBehavior* first = weaponBehaviorAt(firstWeapon);
  // SelectWeapon refuses a weapon that is not carried, so the shop's guns had to be marked first.
  // If the first gun is missing, index 0 is asked for instead.
  startSequence(SelectWeapon(first != nullptr && first->haveWeapon ? firstWeapon : 0));

  // Both flags are cleared before the count that follows, which would otherwise include the backup
  // weapon.
  if (WeaponBehavior* backup = weaponBehaviorAt(backupWeapon)) {
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  UpdateTotalWeapons();

  if (SceneObject* weapon = weaponObjectAt(currentWeapon)) {
    PlayerPref::CurrentWeaponName = weapon->name();
    PlayerPref::CurrentGun = weapon;
  }
  // With the flag off, or no such object in the scene, the reference stays empty and an off-hand
  // throw is simply not reported.
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find("GP_Manager")) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
}

void PlayerWeapons::update() {
  const Time& time = engine().time();
  const float now = static_cast<float>(time.time);

  // A thrown grenade hands back to the weapon it interrupted.
  if (grenadeThrownState) {
    // The flags are cleared before the switch starts, because SelectWeapon turns down every
    // request while pullGrenadeState is set and the grenade would stay in hand.
    grenadeThrownState = false;
    pullGrenadeState = false;
    offhandThrowActive = false;
    startSequence(SelectWeapon(prevWepToGrenIndex, false, true));
  }

  const FPSRigidBodyWalker* walker = playerComponent<FPSRigidBodyWalker>(*this);
  const bool sprinting = walker != nullptr && walker->sprintActive;
  // Only the first sprinting frame stamps the time, so a long sprint does not prolong the lock:
  // started at 5 s, it ends at 5.44 s.
  if (sprinting && !sprintWasActive_) {
    sprintSwitchTime = now;
  }
  sprintWasActive_ = sprinting;

  if (time.timeSinceLevelLoad > kLevelSettleTime && time.timeScale > 0) {
    const FPSPlayer* player = playerComponent<FPSPlayer>(*this);
    const WeaponBehavior* weapon = CurrentWeaponBehavior();
    const bool airborneSprint = sprinting && !walker->grounded;
    // Firing blocks the controls only for a living player; otherwise a player who dies with the
    // trigger held would not reach the death drop.
    const bool firing =
        weapon != nullptr && weapon->shooting && player != nullptr && player->hitPoints >= 1;
    if (!switching && !airborneSprint && !firing) {
      readWeaponControls(now);
    }
  }

  // Worked out after the controls are read, so a switch begun in this frame closes the gate from
  // the next one.
  switching = now < switchTime + kSwitchDuration;
  if (displayingGrenade && now > grenDisplayTime + kGrenadeDisplayLock) {
    displayingGrenade = false;
  }
  sprintSwitching = now < sprintSwitchTime + kSprintSwitchDuration;
  holdSwitchSound(time.timeScale);
}

void PlayerWeapons::readWeaponControls(float now) {
  const FPSRigidBodyWalker* walker = playerComponent<FPSRigidBodyWalker>(*this);
  const InputControl* controls = playerComponent<InputControl>(*this);
  if (controls == nullptr || (walker != nullptr && walker->holdingObject)) {
    return;
  }

  if (controls->selectGrenPress && !displayingGrenade) {
    selectNextGrenade(now);
  }

  // The off-hand throw: the grenade comes up over the gun, is wound up while the grenade
  // control is held and leaves on release (the grenade weapon reports the throw).
  WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get();
  // The grenade must be carried, have ammo and not be in hand already. The pullGrenadeState test
  // makes one hold of the control start one throw, not one per frame.
  if (grenade != nullptr && currentWeapon != grenadeWeapon && grenade->haveWeapon &&
      grenade->ammo > 0 && !displayingGrenade && controls->grenadeHold && !pullGrenadeState &&
      !(walker != nullptr && walker->hideWeapon)) {
    if (WeaponBehavior* weapon = CurrentWeaponBehavior()) {
      weapon->CancelWeaponPull();
    }
    offhandThrowActive = true;
    // Noted before the switch, which overwrites currentWeapon with the grenade's index.
    prevWepToGrenIndex = currentWeapon;
    startSequence(SelectWeapon(grenadeWeapon, true, false));
    // Raised only after the switch has been started, since SelectWeapon would refuse its own
    // grenade if it found this set.
    pullGrenadeState = true;
    if (GP_manager* manager = Ob_GPmanaer.get()) {
      manager->usegarnade();
    }
  }

  // The sprint lock covers the death drop as well. Once it lapses, the drop control still refuses
  // while the player sprints, but the death drop goes ahead.
  if (!sprintSwitching) {
    WeaponBehavior* weapon = CurrentWeaponBehavior();
    const bool sprinting = walker != nullptr && walker->sprintActive;
    if ((controls->dropPress || controls->xboxDpadDownPress) && currentWeapon != 0 &&
        !pullGrenadeState && !sprinting && weapon != nullptr && weapon->droppable) {
      DropWeapon(currentWeapon);
    }
    const FPSPlayer* player = playerComponent<FPSPlayer>(*this);
    if (player != nullptr && player->hitPoints < 1 && !deadDropped) {
      if (weapon != nullptr) {
        // Death overrides the protection of a weapon such as the backup, which DropWeapon would
        // otherwise leave in hand. The deadDropped flag keeps this to a single time.
        weapon->droppable = true;
        if (SceneObject* flash = weapon->muzzleFlash.get()) {
          flash->setActive(false);
        }
      }
      DropWeapon(currentWeapon);
      deadDropped = true;
    }
  }

  const CameraControl* rig = rigOf(*this);
  // Without a rig the view counts as first person. In third person the call ends here, so a
  // pending dropWeapon waits until the view changes back.
  const bool firstPerson = rig == nullptr || !rig->thirdPersonActive;
  if (!firstPerson || engine().time().timeScale <= 0) {
    return;
  }
  const bool previous =
      controls->mouseWheel < 0 || controls->selectPrevPress || controls->xboxDpadLeftPress;
  // A pending drop acts as a press of the next control, so a weapon dropped earlier in this call
  // is replaced in the same call. It also outranks the previous control.
  const bool next = controls->mouseWheel > 0 || controls->selectNextPress ||
                    controls->xboxDpadRightPress || dropWeapon;
  if (previous && !dropWeapon) {
    if (const int target = cycleTarget(false); target >= 0) {
      startSequence(SelectWeapon(target));
    }
    return;
  }
  if (next) {
    int target = cycleTarget(true);
    if (target < 0 && dropWeapon && currentWeapon != 0) {
      target = 0;  // the last weapon went: empty hands
    }
    dropWeapon = false;
    if (target >= 0) {
      startSequence(SelectWeapon(target));
    }
    return;
  }
  for (size_t i = 0; i < kNumberControls.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    // The first control selects index 1, not 0, and an index past the end of the inventory is
    // ignored. Whether the weapon is carried is left to SelectWeapon.
    if (controls->*kNumberControls[i] && index < static_cast<int>(weaponOrder.size()) &&
        index != currentWeapon) {
      startSequence(SelectWeapon(index));
      return;
    }
  }
  if (controls->holsterPress && currentWeapon != 0) {
    startSequence(SelectWeapon(0));
  }
}

void PlayerWeapons::selectNextGrenade(float now) {
  const int count = static_cast<int>(grenadeOrder.size());
  WeaponBehavior* chosen = nullptr;
  for (int step = 1; step <= count; ++step) {
    // Starts after the current grenade and ends on it, so a sole grenade can be shown again. With
    // three grenades and position 2 current, the order is 0, 1, 2. An empty list skips the loop
    // and with it the division by zero.
    const int position = (currentGrenade + step) % count;
    SceneObject* grenade = grenadeOrder[static_cast<size_t>(position)].get();
    WeaponBehavior* behavior = grenade ? grenade->component<WeaponBehavior>() : nullptr;
    if (behavior != nullptr && behavior->haveWeapon && behavior->ammo > 0) {
      currentGrenade = position;
      chosen = behavior;
      break;
    }
  }
  if (chosen == nullptr) {
    return;
  }
  GrenadeWeaponBehaviorComponent = chosen;
  grenadeWeapon = chosen->weaponNumber;
  prevWepToGrenIndex = currentWeapon;
  // Set before the switch so that SelectWeapon leaves out the switch sound and the camera motion.
  displayingGrenade = true;
  grenDisplayTime = now;
  startSequence(SelectWeapon(grenadeWeapon, true, false));
  startSequence(DisplayGrenadeSwitch());
}

int PlayerWeapons::cycleTarget(bool upward) const {
  const int count = static_cast<int>(weaponBehaviors.size());
  for (int step = 1; step < count; ++step) {
    // Adding count before the second remainder keeps a downward step from going negative: from
    // index 1 of 10, three steps down give -2, then 8. Steps stop short of count, so the weapon in
    // hand is not returned.
    const int index = ((currentWeapon + (upward ? step : -step)) % count + count) % count;
    const WeaponBehavior* weapon = weaponBehaviorAt(index);
    if (weapon == nullptr || !weapon->haveWeapon || !weapon->cycleSelect) {
      continue;
    }
    // After a drop the backup is passed over; if nothing else qualifies, the caller falls back to
    // the empty hands.
    if (upward && dropWeapon && index == backupWeapon) {
      continue;
    }
    return index;
  }
  return -1;
}

void PlayerWeapons::holdSwitchSound(float timeScale) {
  AudioSource* sound = switchSound_.get();
  if (sound == nullptr) {
    return;
  }
  if (timeScale <= 0) {
    if (sound->isPlaying()) {
      sound->Pause();
      // Remembers that the pause came from here, so a sound that had already finished is not
      // resumed.
      switchSoundHeld_ = true;
    }
  } else if (switchSoundHeld_) {
    sound->UnPause();
    switchSoundHeld_ = false;
  }
}

// An off-hand throw may pick a weapon that cycling leaves out, and it makes no switch sound.
// Ending one marks the returning weapon and shortens the time the controls stay locked.
Sequence PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  SceneObject* target = weaponObjectAt(index);
  WeaponBehavior* next = weaponBehaviorAt(index);
  if (target == nullptr || next == nullptr) {
    Log::warning("PlayerWeapons on {}: no weapon at inventory index {} to select", object().path(),
                 index);
    co_return;
  }
  // The record names the weapon asked for, even one the checks below refuse.
  PlayerPref::CurrentWeaponName = target->name();
  PlayerPref::CurrentGun = target;
  PlayerPref::CurrentGunIndex = index;

  const FPSRigidBodyWalker* walker = playerComponent<FPSRigidBodyWalker>(*this);
  // Index 0 need not be carried, because its flag is cleared just below whenever another weapon is
  // taken. That clearing also keeps cycling from stopping at the empty hands.
  if ((!next->haveWeapon && index != 0) || (!next->cycleSelect && !isOffhandThrow) ||
      (walker != nullptr && walker->hideWeapon) || pullGrenadeState) {
    co_return;
  }
  if (index != 0) {
    if (WeaponBehavior* hands = weaponBehaviorAt(0)) {
      hands->haveWeapon = false;
    }
  }

  // Put the weapon in hand away: no aiming, no reload left running.
  WeaponBehavior* current = CurrentWeaponBehavior();
  Ironsights* sights = playerComponent<Ironsights>(*this);
  if (FPSPlayer* player = playerComponent<FPSPlayer>(*this)) {
    player->zoomed = false;
  }
  if (current != nullptr) {
    // Where the two amounts differ, the running count starts again from zero, so an interrupted
    // reload leaves no partial count behind.
    if (current->bulletsToReload != current->bulletsPerClip) {
      current->bulletsReloaded = 0;
    }
    current->CancelReload();
  }
  if (sights != nullptr) {
    sights->reloading = false;
  }
  // Stamped after the refusals above, so a rejected request does not lock the controls.
  switchTime = static_cast<float>(engine().time().time);

  // Read once, before the wait, so that lowering the gun and raising it again at the end are
  // decided by the same value.
  const double sinceLoad = engine().time().timeSinceLevelLoad;
  // A displayed grenade is silent both ways: it goes back after 1 s, while displayingGrenade stays
  // set for 2 s.
  if (sinceLoad > kSwitchSoundDelay && !isOffhandThrow && !displayingGrenade) {
    AudioSource* sound = switchSound_.get();
    if (sound != nullptr && PlayerPref::IsSoundOn) {
      sound->clip = changesnd;
      sound->Play();
    }
    if (Camera* camera = Camera::main(engine())) {
      playIfListed(camera->object().component<Animation>(), "CameraSwitch");
    }
  }
  if (current != nullptr && current->object().activeInHierarchy()) {
    playIfListed(current->object().component<Animation>(), current->putAwayAnim);
  }

  if (sinceLoad > kLevelSettleTime) {
    if (sights != nullptr) {
      // An upright gun goes down 1.2 instead of 0.4, except for an off-hand throw, which uses the
      // short move for any gun.
      sights->switchMove = current != nullptr && current->verticalWeapon && !isOffhandThrow
                               ? kLowerAmountVertical
                               : kLowerAmount;
    }
    // Skipped in the first two seconds of a level, so a switch made then runs through without a
    // pause.
    co_await wait(kPutAwayTime);
    // The inventory may have changed meanwhile.
    target = weaponObjectAt(index);
    next = weaponBehaviorAt(index);
    if (target == nullptr || next == nullptr) {
      co_return;
    }
  }

  for (size_t i = 0; i < weaponOrder.size(); ++i) {
    if (SceneObject* weapon = weaponOrder[i].get()) {
      // Exactly the chosen index is left active, which also hides weapons the scene had left
      // switched on.
      weapon->setActive(static_cast<int>(i) == index);
    }
  }
  // The aiming, the vitals, the sway and the effects all read the weapon in hand from here.
  CurrentWeaponBehaviorComponent = next;
  next->isOffhandThrow = isOffhandThrow;
  if (endOffhandThrow) {
    next->returningFromOffhand = true;
    // Dating the switch back by 0.5 s frees the controls sooner: a weapon drawn at 10 s counts as
    // switched at 9.5 s, and the lock ends at 10.37 s instead of 10.87 s.
    switchTime = static_cast<float>(engine().time().time) - kOffhandReturnLead;
  }
  // Runs once the object is active and both off-hand flags are set. During this call currentWeapon
  // still holds the old index, while CurrentWeaponBehaviorComponent is already the new weapon.
  next->InitializeWeapon();
  currentWeapon = index;
  target->transform().setLocalPosition(Vec3(next->weaponUnzoomXPosition,
                                            next->weaponUnzoomYPosition - kDrawDrop,
                                            next->weaponUnzoomZPosition));
  if (sinceLoad > kLevelSettleTime && sights != nullptr) {
    sights->switchMove = 0;
  }
}

Sequence PlayerWeapons::DisplayGrenadeSwitch() {
  co_await wait(kGrenadeDisplayTime);
  // No off-hand throw can begin during the display, so pullGrenadeState does not stand in the way
  // of this return.
  co_await SelectWeapon(prevWepToGrenIndex, false, true);
}

void PlayerWeapons::DropWeapon(int weapon) {
  WeaponBehavior* behavior = weaponBehaviorAt(weapon);
  // Repeats the caller's checks because the method is also exposed by name and can be called with
  // any index.
  if (weapon == 0 || behavior == nullptr || !behavior->haveWeapon || !behavior->droppable) {
    return;
  }
  for (AudioSource* sound : behavior->object().componentsInChildren<AudioSource>(true)) {
    sound->Stop();
  }
  behavior->haveWeapon = false;
  // Counted after haveWeapon is cleared, or the dropped weapon would still be in the total.
  UpdateTotalWeapons();
  dropWeapon = true;  // the next frame's cycling selects another weapon

  // Only the pick-up copy depends on this name; the weapon is already gone from the inventory and
  // a replacement already asked for.
  if (behavior->weaponDropObj.empty()) {
    return;
  }
  SceneObject* original = engine().templates().get(behavior->weaponDropObj);
  const Camera* camera = Camera::main(engine());
  if (original == nullptr || camera == nullptr) {
    return;
  }
  const Transform& view = camera->transform();
  SceneObject* copy =
      engine().spawn(*original, view.position() + view.forward() * dropForward, view.rotation());
  if (RigidBody* body = copy ? copy->component<RigidBody>() : nullptr) {
    // A velocity change ignores mass, so light and heavy copies leave at the same speed, 3 m/s by
    // default.
    body->AddForce(view.forward() * dropForce, ForceMode::VelocityChange);
  }
}

void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (const Ref<WeaponBehavior>& ref : weaponBehaviors) {
    const WeaponBehavior* weapon = ref.get();
    if (weapon != nullptr && weapon->haveWeapon && weapon->addsToTotalWeaps) {
      ++totalWeapons;
    }
  }
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
  for (const Ref<WeaponBehavior>& ref : weaponBehaviors) {
    if (WeaponBehavior* weapon = ref.get()) {
      // This marks index 0 too, so cycling can stop at the empty hands, if they are selectable,
      // until another weapon is next taken.
      weapon->haveWeapon = true;
      weapon->ammo = weapon->maxAmmo;
    }
  }
  UpdateTotalWeapons();
}

}  // namespace rl
