#pragma once

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"

namespace rl {

class FPSPlayer;
class PlayerWeapons;
class Prefs;
class WeaponBehavior;

/// The mission's offers and short notices. Lives on "GP_Manager".
///
/// The offers: health and ammunition refills for cash or a watched video, a grenade for
/// a video, and the not-enough-cash panel. An open offer panel stops game time; closing
/// the last one lets it run again, unless the pause panel or an end panel holds it. Each
/// tap is its own purchase: the balance is read from the store right before, never goes
/// below zero and is written back at once. A video's reward is granted at most once, and
/// the health or ammunition of one only while its mission still runs.
///
/// The notices (health, ammunition or armour taken, health full, magazine full, head
/// shot, free grenade, mines nearby, the extra warning) each slide in with a sound and
/// slide out again a little later.
class ExtraItemADs : public Component {
 public:
  static constexpr const char* kTypeName = "ExtraItemADs";

  Ref<Canvas> m_Canvas;
  /// The health and ammunition offers, the not-enough-cash panel, the cash display.
  Ref<PanelSlide> health;
  Ref<PanelSlide> bullets;
  Ref<PanelSlide> Lackofcash;
  Ref<PanelSlide> Cash;
  Ref<PanelSlide> AmmoEquiped;
  Ref<PanelSlide> armorEquiped;
  Ref<PanelSlide> healthEquiped;
  Ref<PanelSlide> healthFull;
  Ref<PanelSlide> HeadShoot;
  Ref<PanelSlide> MagazineFull;
  Ref<PanelSlide> FreeGrenade;
  Ref<PanelSlide> FreeArmor;
  Ref<PanelSlide> TextMinesNearby;
  Ref<PanelSlide> TextExtraWarning;
  /// The cash amount on the cash display.
  Ref<Text> TxtCash;
  /// Plays while the cash runs down.
  Ref<AudioSource> counting;
  Ref<AudioSource> AudioHeadShoot;
  Ref<AudioSource> AudioSwipe;
  /// The player healed by a health refill; found through the main camera when empty.
  Ref<FPSPlayer> player;
  /// The ammunition display.
  Ref<Text> TxtAmo;
  /// The offers' not-enough-cash badges.
  Ref<SceneObject> LackoffCash_Health;
  Ref<SceneObject> LackoffCash_Bullet;
  Ref<WeaponBehavior> Grenade_amo;
  /// The weapon holder (found through the main camera at start).
  Ref<SceneObject> weaponObj;
  /// The weapon taken by the last offer.
  Ref<WeaponBehavior> WeaponBehaviorComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;

  /// What a refill costs and gives.
  int price = 100;
  float healAmount = 10;
  int ammoAmount = 6;
  int grenadeAmount = 1;
  /// Seconds the cash display counts down a purchase (real time: the offer has stopped
  /// game time).
  float cashCountSeconds = 1;
  /// Game-time seconds after which the not-enough-cash panel stops game time.
  float lackOfCashPauseDelay = 1;
  /// Seconds a notice stays in; the head-shot notice has its own, shorter time.
  float noticeSeconds = 3;
  float headShotSeconds = 2;

  template <class V>
  void fields(V& v) {
    v("m_Canvas", m_Canvas);
    v("health", health);
    v("bullets", bullets);
    v("Lackofcash", Lackofcash);
    v("Cash", Cash);
    v("AmmoEquiped", AmmoEquiped);
    v("armorEquiped", armorEquiped);
    v("healthEquiped", healthEquiped);
    v("healthFull", healthFull);
    v("HeadShoot", HeadShoot);
    v("MagazineFull", MagazineFull);
    v("FreeGrenade", FreeGrenade);
    v("FreeArmor", FreeArmor);
    v("TextMinesNearby", TextMinesNearby);
    v("TextExtraWarning", TextExtraWarning);
    v("TxtCash", TxtCash);
    v("counting", counting);
    v("AudioHeadShoot", AudioHeadShoot);
    v("AudioSwipe", AudioSwipe);
    v("player", player);
    v("TxtAmo", TxtAmo);
    v("LackoffCash_Health", LackoffCash_Health);
    v("LackoffCash_Bullet", LackoffCash_Bullet);
    v("Grenade_amo", Grenade_amo);
    v("weaponObj", weaponObj);
    v("WeaponBehaviorComponent", WeaponBehaviorComponent);
    v("PlayerWeaponsComponent", PlayerWeaponsComponent);
    v("price", price);
    v("healAmount", healAmount);
    v("ammoAmount", ammoAmount);
    v("grenadeAmount", grenadeAmount);
    v("cashCountSeconds", cashCountSeconds);
    v("lackOfCashPauseDelay", lackOfCashPauseDelay);
    v("noticeSeconds", noticeSeconds);
    v("headShotSeconds", headShotSeconds);
  }

  template <class M>
  static void methods(M& m) {
    m("healthPick_in", &ExtraItemADs::healthPick_in);
    m("healthPick_out", &ExtraItemADs::healthPick_out);
    m("ammoPick_in", &ExtraItemADs::ammoPick_in);
    m("ammoPick_out", &ExtraItemADs::ammoPick_out);
    m("armorPick_in", &ExtraItemADs::armorPick_in);
    m("armorPick_out", &ExtraItemADs::armorPick_out);
    m("healthfull_in", &ExtraItemADs::healthfull_in);
    m("healthFull_out", &ExtraItemADs::healthFull_out);
    m("headshoot_in", &ExtraItemADs::headshoot_in);
    m("headshoot_out", &ExtraItemADs::headshoot_out);
    m("MagazineFull_in", &ExtraItemADs::MagazineFull_in);
    m("MagazineFull_out", &ExtraItemADs::MagazineFull_out);
    m("FreeGrenade_in", &ExtraItemADs::FreeGrenade_in);
    m("FreeGrenade_out", &ExtraItemADs::FreeGrenade_out);
    m("MinesNearby_in", &ExtraItemADs::MinesNearby_in);
    m("Minesnearby_out", &ExtraItemADs::Minesnearby_out);
    m("ExtraTextShow_in", &ExtraItemADs::ExtraTextShow_in);
    m("ExtraTextShow_out", &ExtraItemADs::ExtraTextShow_out);
    m("EnjoyingWindwoAnimate_in", &ExtraItemADs::EnjoyingWindwoAnimate_in);
    m("EnjoyingWindwoAnimate_out", &ExtraItemADs::EnjoyingWindwoAnimate_out);
    m("RateusAnimate_in", &ExtraItemADs::RateusAnimate_in);
    m("RateusAnimate_out", &ExtraItemADs::RateusAnimate_out);
    m("useButon_health", &ExtraItemADs::useButon_health);
    m("useButon_Bullet", &ExtraItemADs::useButon_Bullet);
    m("HealthAdsByVedioAds", &ExtraItemADs::HealthAdsByVedioAds);
    m("BulletAdsByVedioAds", &ExtraItemADs::BulletAdsByVedioAds);
    m("rrrxxxxxxxxxxxx", &ExtraItemADs::rrrxxxxxxxxxxxx);
    m("healthAnimate_in", &ExtraItemADs::healthAnimate_in);
    m("healthAnimate_out", &ExtraItemADs::healthAnimate_out);
    m("BulletAnimate_in", &ExtraItemADs::BulletAnimate_in);
    m("bulletAnimate_out", &ExtraItemADs::bulletAnimate_out);
    m("Lackofcashw", &ExtraItemADs::Lackofcashw);
    m("lackofcash_out", &ExtraItemADs::lackofcash_out);
    m("lackofcashVideo", &ExtraItemADs::lackofcashVideo);
    m("delaytimetozero", &ExtraItemADs::delaytimetozero);
    m("Resetmagzine", &ExtraItemADs::Resetmagzine);
    m("shopCashAnaimation", &ExtraItemADs::shopCashAnaimation);
    m("stopsound", &ExtraItemADs::stopsound);
  }

  void awake() override;
  void start() override;

  // ---- the notices ----
  void healthPick_in();
  void healthPick_out();
  void ammoPick_in();
  void ammoPick_out();
  void armorPick_in();
  void armorPick_out();
  void healthfull_in();
  void healthFull_out();
  void headshoot_in();
  void headshoot_out();
  void MagazineFull_in();
  void MagazineFull_out();
  void FreeGrenade_in();
  void FreeGrenade_out();
  void MinesNearby_in();
  void Minesnearby_out();
  void ExtraTextShow_in();
  void ExtraTextShow_out();

  /// The rating prompt: only a line in the log.
  void EnjoyingWindwoAnimate_in();
  void EnjoyingWindwoAnimate_out() {}
  void RateusAnimate_in() {}
  void RateusAnimate_out() {}

  // ---- purchases and videos ----
  /// Ten health for 100 cash.
  void useButon_health();
  /// Six rounds for the weapon in hand for 100 cash, or a fill to its maximum for free
  /// when six would pass it.
  void useButon_Bullet();
  void HealthAdsByVedioAds();
  void BulletAdsByVedioAds();
  /// A grenade for a video.
  void rrrxxxxxxxxxxxx();

  // ---- the offer panels ----
  void healthAnimate_in();
  void healthAnimate_out();
  void BulletAnimate_in();
  void bulletAnimate_out();
  /// The not-enough-cash panel in place of the open offer.
  void Lackofcashw();
  void lackofcash_out();
  /// The not-enough-cash panel's video: the video of the offer that led to it.
  void lackofcashVideo();
  void delaytimetozero();

  // ---- displays ----
  /// The magazine display with the magazine-full notice.
  void Resetmagzine();
  /// One step of the cash count.
  void shopCashAnaimation(float newvalue);
  void stopsound();

  /// The weapon in hand, entry `PlayerPref::CurrentGunIndex` of the inventory (none when
  /// there is no inventory or the entry is not a weapon).
  WeaponBehavior* currentWeapon();
  bool offerOpen() const { return healthOpen_ || bulletsOpen_ || lackOfCashOpen_; }

 private:
  enum class Offer { Health, Bullets };

  void showNotice(const Ref<PanelSlide>& panel, const Ref<AudioSource>& sound,
                  const char* hideMethod, float seconds);
  static void hideNotice(const Ref<PanelSlide>& panel);

  /// Whether an offer may open now: not once the mission has ended or while it is paused.
  bool mayOpen() const;
  bool missionRuns() const;
  /// Stops game time for an open offer.
  void holdTime();
  /// Lets game time run again once no offer is open, unless a pause or an end holds it.
  void releaseTime();
  void closeHealth();
  void closeBullets();
  void closeLackOfCash();

  Prefs& prefs() const;
  FPSPlayer* thePlayer();
  PlayerWeapons* inventory();
  bool healthIsFull();
  /// Reads the cash from the store; takes `price` and counts the display down when there
  /// is enough (true), else changes nothing.
  bool charge();
  void countCash(int from, int to);
  void showBadge(Offer offer);
  void showAmmo(const WeaponBehavior& weapon);
  /// Asks for a rewarded video; `grant` runs at most once, when it has been watched.
  void requestVideo(const char* what, std::function<void(ExtraItemADs&)> grant);

  bool healthOpen_ = false;
  bool bulletsOpen_ = false;
  bool lackOfCashOpen_ = false;
  Offer lackOfCashFor_ = Offer::Health;
  TweenId cashTween_ = 0;
};

}  // namespace rl
