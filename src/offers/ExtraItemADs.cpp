/*
 * Sells health and ammunition refills during a mission, grants rewards for watched videos and
 * shows short notices, holding game time while an offer is open. The flags healthOpen_,
 * bulletsOpen_ and lackOfCashOpen_ record what is open; the close methods clear them and
 * releaseTime() reads them, so closing has to come first. Purchases go through charge(), which
 * works on the stored balance and starts the cash count. Videos for health and rounds go through
 * requestVideo(), whose answer acts on the player or weapon found at that moment. Delayed calls
 * and tween steps name their methods as text, so those names must match the ones in methods().
 */
#include "offers/ExtraItemADs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "mission/GP_manager.h"
#include "offers/GameSdkOrvel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiService.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"
#include "state/PrefsOrMemory.h"
#include "state/StoredKeys.h"

namespace rl {

namespace {
/// The host's key for the game's rewarded videos.
constexpr const char* kFreeVideo = "free";
/// The most health a player can have: the display and the healing both stop at 100.
constexpr float kHealthCeiling = 100;

// The panels are scene bindings that may be empty; this helper and the two below let callers skip
// that test.
void slideIn(const Ref<PanelSlide>& panel) {
  if (panel) {
    panel->MoveIn();
  }
}
void slideOut(const Ref<PanelSlide>& panel) {
  if (panel) {
    panel->MoveOut();
  }
}
void setShown(const Ref<SceneObject>& object, bool shown) {
  if (object) {
    object->setActive(shown);
  }
}
}  // namespace

// ---------------------------------------------------------------- start

void ExtraItemADs::awake() {
  // The offers and notices slide only when told; a panel switched on stays where it is.
  if (UiService* ui = engine().service<UiService>()) {
    ui->setPanelAutoPlay(false);
  }
}

void ExtraItemADs::start() {
  slideOut(health);
  healthOpen_ = false;
  // Puts the clock back to normal speed, whatever scale was left on the engine before this
  // mission.
  engine().time().timeScale = 1;
  if (m_Canvas) {
    m_Canvas->raycasterEnabled = true;
  }
  slideIn(Cash);
  if (TxtCash) {
    TxtCash->text = std::to_string(std::max(0, prefs().getInt(StoredKeys::TotalDoller)));
  }
  if (CameraControl* rig = CameraControl::main(engine())) {
    // References bound in the scene win; the camera rig only fills the empty ones. The weapon
    // holder has to be settled before the inventory is searched for beneath it.
    if (!weaponObj) {
      weaponObj = rig->weaponObj;
    }
    if (!player && rig->playerObj) {
      player = Ref<FPSPlayer>(rig->playerObj->component<FPSPlayer>());
    }
  }
  if (weaponObj && !PlayerWeaponsComponent) {
    PlayerWeaponsComponent =
        Ref<PlayerWeapons>(weaponObj->componentInChildren<PlayerWeapons>(true));
  }
}

// ---------------------------------------------------------------- notices

void ExtraItemADs::healthPick_in() {
  showNotice(healthEquiped, AudioSwipe, "healthPick_out", noticeSeconds);
}
void ExtraItemADs::healthPick_out() {
  hideNotice(healthEquiped);
}

void ExtraItemADs::ammoPick_in() {
  showNotice(AmmoEquiped, AudioSwipe, "ammoPick_out", noticeSeconds);
}
void ExtraItemADs::ammoPick_out() {
  hideNotice(AmmoEquiped);
}

void ExtraItemADs::armorPick_in() {
  showNotice(armorEquiped, AudioSwipe, "armorPick_out", noticeSeconds);
}
void ExtraItemADs::armorPick_out() {
  hideNotice(armorEquiped);
}

void ExtraItemADs::healthfull_in() {
  showNotice(healthFull, AudioSwipe, "healthFull_out", noticeSeconds);
}
void ExtraItemADs::healthFull_out() {
  hideNotice(healthFull);
}

void ExtraItemADs::headshoot_in() {
  showNotice(HeadShoot, AudioHeadShoot, "headshoot_out", headShotSeconds);
}
void ExtraItemADs::headshoot_out() {
  hideNotice(HeadShoot);
}

void ExtraItemADs::MagazineFull_in() {
  showNotice(MagazineFull, AudioSwipe, "MagazineFull_out", noticeSeconds);
}
void ExtraItemADs::MagazineFull_out() {
  hideNotice(MagazineFull);
}

void ExtraItemADs::FreeGrenade_in() {
  showNotice(FreeGrenade, AudioSwipe, "FreeGrenade_out", noticeSeconds);
}
void ExtraItemADs::FreeGrenade_out() {
  hideNotice(FreeGrenade);
}

void ExtraItemADs::MinesNearby_in() {
  showNotice(TextMinesNearby, AudioSwipe, "Minesnearby_out", noticeSeconds);
}
void ExtraItemADs::Minesnearby_out() {
  hideNotice(TextMinesNearby);
}

void ExtraItemADs::ExtraTextShow_in() {
  showNotice(TextExtraWarning, AudioSwipe, "ExtraTextShow_out", noticeSeconds);
}
void ExtraItemADs::ExtraTextShow_out() {
  hideNotice(TextExtraWarning);
}

void ExtraItemADs::EnjoyingWindwoAnimate_in() {
  Log::info("enjoying window");
}

// `hideMethod` must be spelled as in methods(), and the capitals vary: healthfull_in pairs with
// healthFull_out, MinesNearby_in with Minesnearby_out. The notice is shown and its hide is
// scheduled even when sound is off or no source is bound.
void ExtraItemADs::showNotice(const Ref<PanelSlide>& panel, const Ref<AudioSource>& sound,
                              const char* hideMethod, float seconds) {
  if (sound && PlayerPref::IsSoundOn) {
    sound->Play();
  }
  slideIn(panel);
  // A notice shown again before it has gone gets a hide of its own.
  callLater(hideMethod, seconds);
}

void ExtraItemADs::hideNotice(const Ref<PanelSlide>& panel) {
  slideOut(panel);
}

// ---------------------------------------------------------------- purchases

void ExtraItemADs::useButon_health() {
  if (!missionRuns()) {
    return;
  }
  PlayerPref::TotalDoller = std::max(0, prefs().getInt(StoredKeys::TotalDoller));
  // Full health and a missing player are both ruled out before charge(), because nothing after it
  // gives the cash back.
  if (healthIsFull()) {
    healthfull_in();
    return;
  }
  if (thePlayer() == nullptr) {
    Log::warning("ExtraItemADs on {}: no player to heal, so no health is sold", object().path());
    return;
  }
  if (!charge()) {
    showBadge(Offer::Health);
    return;
  }
  healthPick_in();
  thePlayer()->HealPlayer(healAmount);
}

void ExtraItemADs::useButon_Bullet() {
  if (!missionRuns()) {
    return;
  }
  PlayerPref::TotalDoller = std::max(0, prefs().getInt(StoredKeys::TotalDoller));
  // The balance is tested before the magazine, so even the free fill below is open only to a
  // player who holds the price. A balance equal to the price is enough.
  if (PlayerPref::TotalDoller < price) {
    showBadge(Offer::Bullets);
    return;
  }
  WeaponBehavior* weapon = currentWeapon();
  if (weapon == nullptr) {
    return;
  }
  // With 6 rounds per refill and a maximum of 120, a weapon at 115 would reach 121, so it is
  // filled to 120 without a charge. At 114 it reaches exactly 120, which is a normal paid refill.
  if (weapon->ammo + ammoAmount > weapon->maxAmmo) {
    weapon->ammo = weapon->maxAmmo;
    MagazineFull_in();
  } else if (charge()) {
    weapon->ammo += ammoAmount;
    ammoPick_in();
  }
  // Runs after either outcome, so the display matches the weapon whether it was filled, refilled
  // or left as it was.
  showAmmo(*weapon);
}

bool ExtraItemADs::charge() {
  // The balance is read again here instead of relying on the caller's copy. A negative stored
  // value counts as 0.
  const int before = std::max(0, prefs().getInt(StoredKeys::TotalDoller));
  PlayerPref::TotalDoller = before;
  // A negative price is refused, since subtracting it would add cash.
  if (price < 0 || before < price) {
    return false;
  }
  // With 250 in the store and a price of 100, PlayerPref and the store both go to 150 at once;
  // only the display takes time to count from 250 to 150.
  PlayerPref::TotalDoller = before - price;
  prefs().setInt(StoredKeys::TotalDoller, PlayerPref::TotalDoller);
  countCash(before, PlayerPref::TotalDoller);
  return true;
}

void ExtraItemADs::countCash(int from, int to) {
  if (counting && PlayerPref::IsSoundOn) {
    counting->Play();
  }
  Tweens* tweens = engine().service<Tweens>();
  // Without a tween service the final amount is shown directly, and the sound started above is
  // stopped here because no tween will end it.
  if (tweens == nullptr) {
    shopCashAnaimation(static_cast<float>(to));
    stopsound();
    return;
  }
  // A second purchase during the count takes over the display from the first.
  tweens->stop(cashTween_);
  ValueTween tween;
  tween.from = static_cast<float>(from);
  tween.to = static_cast<float>(to);
  tween.duration = cashCountSeconds;
  // The count has to run on real time: an open offer has set the time scale to 0.
  tween.ignoreTimeScale = true;
  tween.onUpdate = "shopCashAnaimation";
  tween.onComplete = "stopsound";
  cashTween_ = tweens->valueTo(object(), std::move(tween));
}

void ExtraItemADs::showBadge(Offer offer) {
  // Both badges are set on each call, so showing one hides the other.
  setShown(LackoffCash_Health, offer == Offer::Health);
  setShown(LackoffCash_Bullet, offer == Offer::Bullets);
}

void ExtraItemADs::showAmmo(const WeaponBehavior& weapon) {
  if (TxtAmo) {
    TxtAmo->text = std::to_string(weapon.bulletsLeft) + "/" + std::to_string(weapon.ammo);
  }
  // The head-up display's count follows the weapon's own frames, which stand still while
  // an offer holds the game: it is brought up to date here.
  if (&weapon == WeaponBehaviorComponent.get()) {
    PlayerPref::BulletLeft = weapon.bulletsLeft;
    PlayerPref::Ammo = weapon.ammo;
    if (GP_manager* manager = object().component<GP_manager>()) {
      manager->Ammo();
    }
  }
}

// ---------------------------------------------------------------- videos

void ExtraItemADs::HealthAdsByVedioAds() {
  if (!missionRuns()) {
    return;
  }
  // Full health is settled before a video is asked for, so nobody watches one for nothing. The
  // panels are closed before releaseTime(), which does nothing while an offer is open.
  if (healthIsFull()) {
    closeLackOfCash();
    closeHealth();
    releaseTime();
    healthfull_in();
    return;
  }
  // The panels stay open and time stays held until the answer arrives; the callback closes them.
  // The player is looked up again then, and may be missing.
  requestVideo("health", [](ExtraItemADs& offers) {
    offers.healthPick_in();
    if (FPSPlayer* healed = offers.thePlayer()) {
      healed->HealPlayer(offers.healAmount);
    }
    offers.closeLackOfCash();
    offers.closeHealth();
    offers.releaseTime();
  });
}

void ExtraItemADs::BulletAdsByVedioAds() {
  if (!missionRuns()) {
    return;
  }
  WeaponBehavior* weapon = currentWeapon();
  if (weapon == nullptr) {
    return;
  }
  // The same limit as in the paid refill: when a full refill would pass the maximum, the weapon is
  // filled at once and no video is requested.
  if (weapon->ammo + ammoAmount > weapon->maxAmmo) {
    weapon->ammo = weapon->maxAmmo;
    showAmmo(*weapon);
    closeBullets();
    MagazineFull_in();
    closeLackOfCash();
    releaseTime();
    return;
  }
  showAmmo(*weapon);
  requestVideo("ammunition", [](ExtraItemADs& offers) {
    // The rounds go to the weapon in hand when the answer comes, up to what it can carry.
    if (WeaponBehavior* held = offers.currentWeapon()) {
      // min stops the refill at the maximum: 118 of 120 becomes 120, not 124. max keeps a weapon
      // that already holds more than its maximum from losing rounds.
      held->ammo = std::max(held->ammo, std::min(held->ammo + offers.ammoAmount, held->maxAmmo));
      offers.showAmmo(*held);
    }
    offers.closeLackOfCash();
    offers.closeBullets();
    offers.releaseTime();
    offers.ammoPick_in();
  });
}

void ExtraItemADs::rrrxxxxxxxxxxxx() {
  // A grenade is kept in the store, so a watched video grants it even when the answer
  // comes after the mission; one video, one grant.
  auto granted = std::make_shared<bool>(false);
  // The callback uses none of this component's members: engine, path and amount are copied out
  // now, so it still works after the component has gone. The flag is shared, so copies of the
  // callback count as one grant.
  Engine* world = &engine();
  const std::string who = object().path();
  const int amount = grenadeAmount;
  GameSdkOrvel::Instance(engine()).showVideoAds(kFreeVideo, [world, who, granted, amount]() {
    if (*granted) {
      return;
    }
    *granted = true;
    Prefs& store = prefsOrMemory(*world, who);
    // The sum starts from the stored count, not from PlayerPref, and a result below zero becomes 0
    // before both are written.
    PlayerPref::TotalGrenade =
        std::max(0, saturatingAdd(store.getInt(StoredKeys::TotalGarnade), amount));
    store.setInt(StoredKeys::TotalGarnade, PlayerPref::TotalGrenade);
  });
}

// The flag is set before the mission is checked, so an answer that comes too late uses up the
// request and a repeated one cannot grant it afterwards. `what` is copied into a string because
// the callback outlives this call.
void ExtraItemADs::requestVideo(const char* what, std::function<void(ExtraItemADs&)> grant) {
  auto granted = std::make_shared<bool>(false);
  Ref<ExtraItemADs> self(this);
  const std::string reward = what;
  GameSdkOrvel::Instance(engine()).showVideoAds(
      kFreeVideo, [self, granted, reward, grant = std::move(grant)]() {
        if (*granted) {
          return;
        }
        *granted = true;
        ExtraItemADs* offers = self.get();
        // The mission the video was watched for is gone or over: its health and rounds
        // have nobody to go to.
        if (offers == nullptr || !offers->missionRuns()) {
          Log::info("a video for {} was watched after its mission ended; nothing granted", reward);
          return;
        }
        grant(*offers);
      });
}

// ---------------------------------------------------------------- offer panels

void ExtraItemADs::healthAnimate_in() {
  if (!mayOpen()) {
    return;
  }
  // Setting the flag is what lets another offer open while time stands still, and what keeps
  // releaseTime() from starting the clock. The badge of an earlier failed purchase is cleared
  // before the panel slides in.
  healthOpen_ = true;
  setShown(LackoffCash_Health, false);
  holdTime();
  slideIn(health);
}

void ExtraItemADs::healthAnimate_out() {
  closeHealth();
  releaseTime();
}

void ExtraItemADs::BulletAnimate_in() {
  if (!mayOpen()) {
    return;
  }
  bulletsOpen_ = true;
  setShown(LackoffCash_Bullet, false);
  holdTime();
  slideIn(bullets);
}

void ExtraItemADs::bulletAnimate_out() {
  closeBullets();
  releaseTime();
}

void ExtraItemADs::Lackofcashw() {
  if (!missionRuns()) {
    return;
  }
  // Has to be read before the close calls below, which clear both flags. Bullets is chosen only
  // when that offer alone is open; with both or neither open it is Health.
  lackOfCashFor_ = bulletsOpen_ && !healthOpen_ ? Offer::Bullets : Offer::Health;
  closeHealth();
  closeBullets();
  lackOfCashOpen_ = true;
  slideIn(Lackofcash);
  // Closing the offers above does not release time, so a clock they stopped stays stopped. The
  // delayed call matters when this panel opens while time is running.
  callLater("delaytimetozero", lackOfCashPauseDelay);
}

void ExtraItemADs::lackofcash_out() {
  closeLackOfCash();
  releaseTime();
}

void ExtraItemADs::lackofcashVideo() {
  if (lackOfCashFor_ == Offer::Bullets) {
    BulletAdsByVedioAds();
  } else {
    HealthAdsByVedioAds();
  }
}

void ExtraItemADs::delaytimetozero() {
  // The panel may have been closed before this delayed call arrives; holding time then would stop
  // the game with no offer open to release it.
  if (lackOfCashOpen_) {
    holdTime();
  }
}

void ExtraItemADs::closeHealth() {
  healthOpen_ = false;
  slideOut(health);
}

void ExtraItemADs::closeBullets() {
  bulletsOpen_ = false;
  slideOut(bullets);
}

void ExtraItemADs::closeLackOfCash() {
  lackOfCashOpen_ = false;
  slideOut(Lackofcash);
}

bool ExtraItemADs::missionRuns() const {
  return !PlayerPref::IsGameOver;
}

// With the time scale at 0 and no offer open, something else holds the game and the answer is no.
// If the health offer is what holds it, the bullets offer may open as well, and time then waits
// for both to close.
bool ExtraItemADs::mayOpen() const {
  // Time that stands still for anything but an offer (the pause panel, the player's own
  // pause, an end panel, a host screen) stays as it is.
  return missionRuns() && !PlayerPref::IsGamePause &&
         (engine().time().timeScale > 0 || offerOpen());
}

void ExtraItemADs::holdTime() {
  engine().time().timeScale = 0;
}

void ExtraItemADs::releaseTime() {
  if (offerOpen() || PlayerPref::IsGamePause || PlayerPref::IsGameOver) {
    return;
  }
  // The player's own pause or menu also keeps the clock stopped. Only the reference already held
  // is used here, so without one this test is skipped.
  if (const FPSPlayer* p = player.get(); p != nullptr && (p->paused || p->menuDisplayed)) {
    return;
  }
  engine().time().timeScale = 1;
}

// ---------------------------------------------------------------- displays

void ExtraItemADs::Resetmagzine() {
  // The lookup sets the display from the weapon itself; when it finds none, the last counts kept
  // in PlayerPref are shown. The notice appears in both cases.
  if (WeaponBehavior* weapon = currentWeapon()) {
    showAmmo(*weapon);
  } else if (TxtAmo) {
    TxtAmo->text = std::to_string(PlayerPref::BulletLeft) + "/" + std::to_string(PlayerPref::Ammo);
  }
  MagazineFull_in();
}

void ExtraItemADs::shopCashAnaimation(float newvalue) {
  if (TxtCash) {
    // The cast drops the fraction, so a step at 249.6 shows 249.
    TxtCash->text = std::to_string(static_cast<int>(newvalue));
  }
  slideIn(Cash);
}

void ExtraItemADs::stopsound() {
  if (counting) {
    counting->Stop();
  }
}

// ---------------------------------------------------------------- helpers

Prefs& ExtraItemADs::prefs() const {
  return prefsOrMemory(engine(), object().path());
}

FPSPlayer* ExtraItemADs::thePlayer() {
  // Tried again on each call while the reference is empty, so a player that appears after start()
  // is still found. The result can be null, and callers have to test it.
  if (!player) {
    if (CameraControl* rig = CameraControl::main(engine()); rig != nullptr && rig->playerObj) {
      player = Ref<FPSPlayer>(rig->playerObj->component<FPSPlayer>());
    }
  }
  return player.get();
}

PlayerWeapons* ExtraItemADs::inventory() {
  if (!PlayerWeaponsComponent) {
    if (CameraControl* rig = CameraControl::main(engine())) {
      PlayerWeaponsComponent = Ref<PlayerWeapons>(rig->weapons());
    }
  }
  return PlayerWeaponsComponent.get();
}

WeaponBehavior* ExtraItemADs::currentWeapon() {
  PlayerWeapons* weapons = inventory();
  if (weapons == nullptr) {
    Log::warning("ExtraItemADs on {}: no weapon inventory, so no ammunition is sold",
                 object().path());
    return nullptr;
  }
  // The negative test must come before the cast, which would turn -1 into a huge index. An index
  // outside the list and an empty entry both end as a null weapon.
  const int index = PlayerPref::CurrentGunIndex;
  SceneObject* entry = index >= 0 && static_cast<size_t>(index) < weapons->weaponOrder.size()
                           ? weapons->weaponOrder[static_cast<size_t>(index)].get()
                           : nullptr;
  WeaponBehavior* weapon = entry != nullptr ? entry->component<WeaponBehavior>() : nullptr;
  if (weapon == nullptr) {
    Log::warning(
        "ExtraItemADs on {}: weapon {} of the inventory is not a weapon, so no "
        "ammunition is sold",
        object().path(), index);
  }
  // Stored even when null, so a failed lookup does not leave the previous weapon behind for
  // showAmmo() to match.
  WeaponBehaviorComponent = Ref<WeaponBehavior>(weapon);
  return weapon;
}

bool ExtraItemADs::healthIsFull() {
  const FPSPlayer* p = thePlayer();
  if (p == nullptr) {
    // Without a player the displayed health decides, and 100 counts as full.
    return PlayerPref::Health > 99;
  }
  // The lower of the two limits applies: a maximum of 80 is full at 80, while a maximum of 150 is
  // full at 100.
  return p->hitPoints >= std::min(p->maximumHitPoints, kHealthCeiling);
}

}  // namespace rl
