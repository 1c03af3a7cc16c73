/*
 * Runs one mission from its start to its single end: it resets the shared PlayerPref record,
 * drives the clock, feeds the display and leads on to the next scene. Until start() finds the
 * player, inert_ keeps update() and endMission() from acting. PlayerPref holds the working values,
 * the prefs store the lasting ones. Kills and extra-task units lead to
 * CheckMissionCompleteCondition(), which books a win and schedules GameCompleted(); a spent
 * countdown schedules GameOver(). Both go through endMission(), where ended_ lets only the first
 * one pass.
 */
#include "mission/GP_manager.h"

#include <algorithm>
#include <cmath>

#include "mission/GP_animation.h"
#include "mission/Target.h"
#include "offers/ExtraItemADs.h"
#include "offers/GameSdkOrvel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/WeaponEffects.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"
#include "state/PrefsOrMemory.h"
#include "state/StoredKeys.h"
#include "text/Localization.h"
#include "text/NumberFormat.h"

namespace rl {

namespace {

// An empty reference is passed over here and in setActive(), so callers need no tests of their
// own; reportEmptyReferences() names the gaps once at the start.
void setText(const Ref<Text>& text, const std::string& value) {
  if (text) {
    text->text = value;
  }
}

void setActive(const Ref<SceneObject>& object, bool active) {
  if (object) {
    object->setActive(active);
  }
}

/// Walks a group of display references and notes, by name, the ones left empty.
struct EmptyReferences {
  std::string group;
  std::vector<std::string> names;

  template <class T>
  void operator()(const char* name, Ref<T>& reference) {
    if (!reference) {
      names.push_back(group + "." + name);
    }
  }
  // Overload resolution prefers the Ref version above for references, so a field of another type
  // lands here and is not noted.
  template <class T>
  void operator()(const char*, T&) {}

  template <class Group>
  void look(const char* groupName, Group& references) {
    group = groupName;
    references.fields(*this);
  }
};

/// "3/12": a count out of a total, as the display shows kills and bullets.
std::string counterText(int count, int total) {
  return std::to_string(count) + "/" + std::to_string(total);
}

// Works down the whole tree, since setting the layer of the top object is not relied on to reach
// the nested parts of a gun.
void setLayerBelow(SceneObject& object, int layer) {
  object.setLayer(layer);
  for (Transform* child : object.transform().children()) {
    setLayerBelow(child->object(), layer);
  }
}

}  // namespace

// ---------------------------------------------------------------- mission start

void GP_manager::start() {
  // Pause() and endMission() turn the master volume to 0, so it is raised again here, before the
  // player test, for a scene without a player too.
  setMasterVolume(1);

  CameraControl* rig = CameraControl::main(engine());
  SceneObject* playerObject = rig ? rig->playerObj.get() : nullptr;
  FPSPlayer* player = playerObject ? playerObject->component<FPSPlayer>() : nullptr;
  if (!player) {
    return;  // no player in this scene: the manager stays inert
  }
  player_ = Ref<FPSPlayer>(player);
  // Looked up before reportEmptyReferences(), which would otherwise list it as missing.
  WeaponEffectsComponent = playerObject->componentInChildren<WeaponEffects>(true);
  inert_ = false;
  reportEmptyReferences();

  // This mission's values start afresh; its extra task comes from the scene.
  timer = 0;
  PlayerPref::DefuseBombTime = GPMissionInfo.TotalExtraItemTime;
  PlayerPref::isExtraItemPick = GPMissionInfo.IsExtraItemPick;
  PlayerPref::ExtraTask_achivement = 0;
  PlayerPref::TotalExtraTask = GPMissionInfo.TotalExtraItemPick;
  PlayerPref::Fov = 15;
  PlayerPref::Health = 100;
  PlayerPref::KillEnemy = 0;
  PlayerPref::IsGameOver = false;
  PlayerPref::IsGamePause = false;
  PlayerPref::isMinesTextShow = false;
  PlayerPref::isGarnadeThrough = false;

  // Balances come from the store, the record keeps working copies.
  PlayerPref::TotalDoller = prefs().getInt(StoredKeys::TotalDoller);
  PlayerPref::TotalMedal = prefs().getInt(StoredKeys::TotalMedal);
  PlayerPref::is_apply_chang = is_apply_change;

  // The listener holds a Ref and tests it on each call, so a slider event that comes after the
  // manager is gone does nothing.
  if (GPZoom.ZoomSlider) {
    Ref<GP_manager> self(this);
    GPZoom.ZoomSlider->onValueChanged.addListener([self](float value) {
      if (self) {
        self->ValueChangeCheck(value);
      }
    });
  }

  // The head-up display as the mission begins.
  showKills();
  bulletLeft = PlayerPref::BulletLeft + 1;  // the first Ammo() always redraws
  setText(GPMain.TxtCash, std::to_string(PlayerPref::TotalDoller));
  setText(GPMain.TxtMedal, std::to_string(PlayerPref::TotalMedal));
  setActive(GPMain.crossHair1, false);
  // The clock as the mission begins (a countdown's full time), before its first frame.
  splitClock(PlayerPref::isExtraItemPick ? remainingSeconds() : timer);
  showClock();

  // The quests read how many kills each mission asks for.
  prefs().setInt(StoredKeys::enemiesInMission(PlayerPref::MissionNo), PlayerPref::TotalEnemy);

  PlayerPref::TotalGrenade = prefs().getInt(StoredKeys::TotalGarnade);
  PlayerPref::TotalArmor = prefs().getInt(StoredKeys::TotalArmor);
  showItemCounts();
  // Comes last because it also clears the armour flags, which may still be set from an earlier
  // mission, and decides the offer from the stored balance.
  ArmorAdsShow();
}

// Gathers the gaps of all groups into one warning, such as "GPMain.TxtCash, GPZoom.Jump", instead
// of one warning for each.
void GP_manager::reportEmptyReferences() {
  EmptyReferences empty;
  empty.look("GPMain", GPMain);
  empty.look("GPZoom", GPZoom);
  empty.look("GPGameCompleted", GPGameCompleted);
  empty.look("GPGamePause", GPGamePause);
  empty.look("GPGameOver", GPGameOver);
  if (!WeaponEffectsComponent) {
    empty.names.push_back("WeaponEffects on the player");
  }
  if (offers() == nullptr) {
    empty.names.push_back("ExtraItemADs notices on this object");
  }
  if (empty.names.empty()) {
    return;
  }
  std::string list;
  for (const std::string& name : empty.names) {
    list += (list.empty() ? "" : ", ") + name;
  }
  Log::warning("GP_manager on {}: the scene gives no {}; what needs them is skipped",
               object().path(), list);
}

// ---------------------------------------------------------------- every frame

void GP_manager::update() {
  // An ended or paused mission keeps its clock and counters as they were.
  if (inert_ || PlayerPref::IsGameOver || PlayerPref::IsGamePause) {
    return;
  }

  // Mission time is scaled time, so bullet time slows the clock too.
  timer += engine().time().deltaTime;
  if (PlayerPref::isExtraItemPick) {
    runCountdown();
  } else {
    splitClock(timer);
  }
  showClock();

  // Android's back key brings up the pause panel and stops time (the music plays on).
  Input* input = engine().service<Input>();
  if (input && input->isAndroid() && input->backPressed()) {
    setActive(GPMain.Pause, true);
    setTimeScale(0);
  }

  showItemCounts();
}

// Works from the remaining time, which never drops below zero, so the end shows as exactly 0. The
// explosion is placed at the main camera, or at the manager itself when there is no camera.
void GP_manager::runCountdown() {
  const double left = remainingSeconds();
  tempt = static_cast<float>(left);
  splitClock(left);
  // Once red, the clock stays red.
  if (tempt <= redClockSeconds && GPMain.TxtTime) {
    GPMain.TxtTime->color = redClockColor;
  }
  if (tempt <= 0) {
    Camera* mainCamera = Camera::main(engine());
    Timeover(mainCamera ? mainCamera->transform().position() : transform().position());
  }
}

// The allowance is in minutes and the timer in seconds: 2 minutes with 30 seconds gone leaves 90,
// and with 130 gone the -10 is raised to 0.
double GP_manager::remainingSeconds() const {
  return std::max(0.0, PlayerPref::DefuseBombTime * 60.0 - timer);
}

void GP_manager::splitClock(double clockSeconds) {
  // Whole seconds only, so a second never reads 60: counting up, the seconds gone by;
  // counting down, every second begun is still left, and 0:00 comes when time is up.
  const double whole =
      PlayerPref::isExtraItemPick ? std::ceil(clockSeconds) : std::floor(clockSeconds);
  // Counting up, 59.9 becomes 59 and reads 0:59; counting down, 59.2 becomes 60 and reads 1:00.
  minutes = static_cast<float>(std::floor(whole / 60));
  seconds = static_cast<float>(whole - minutes * 60.0);
}

// Seconds are padded to two digits and minutes are not, so 1 and 5 read "1:05". It draws what
// splitClock() last stored, so that call has to come first.
void GP_manager::showClock() {
  setText(GPMain.TxtTime, NumberFormat::composite("{0:0}:{1:00}", {minutes, seconds}));
}

void GP_manager::showItemCounts() {
  setText(GPMain.TxtGarnade, NumberFormat::custom(PlayerPref::TotalGrenade, "00"));
  setText(GPMain.TxtArmor, NumberFormat::custom(PlayerPref::TotalArmor, "00"));
}

void GP_manager::showKills() {
  setText(GPMain.TxtKill, counterText(PlayerPref::KillEnemy, PlayerPref::TotalEnemy));
}

void GP_manager::Timeover(const Vec3& point) {
  FPSPlayer* player = player_.get();
  if (!player) {
    return;
  }
  // The blow of 200 is twice the full health of 100. Health(0) then empties the display without
  // waiting to see what the blow left.
  player->ApplyDamage(200);
  Health(0);
  if (WeaponEffectsComponent) {
    WeaponEffectsComponent->ExplosionEffect(point);
  }
  // The countdown stays at zero while an armour soaks the blow, so this runs every frame;
  // one pending end is enough.
  if (!isCallPending("GameOver")) {
    callLater("GameOver", 1);
  }
}

// ---------------------------------------------------------------- display

void GP_manager::Health(float health) {
  // The record drops the fraction while the low test rounds it: 39.5 is stored as 39 and fills
  // 0.39 of the bar, yet rounds to 40 and so keeps the normal bar on. At 39.4 the low bar and the
  // warning take over.
  PlayerPref::Health = static_cast<int>(std::clamp(health, 0.0f, 100.0f));
  const float h = std::clamp(std::nearbyint(health), 0.0f, 100.0f);  // halves to even

  SceneObject* barSimple = GPMain.powerbar ? GPMain.powerbar->findChild("bar_simple") : nullptr;
  SceneObject* barGlow = GPMain.powerbar ? GPMain.powerbar->findChild("bar_glow") : nullptr;
  const bool low = h < 40;
  setActive(GPMain.healthanimation, low);
  if (barSimple) {
    barSimple->setActive(!low);
  }
  if (barGlow) {
    barGlow->setActive(low);
  }
  // The fill is also set while the low bar hides this one, so the normal bar is already up to date
  // when it comes back.
  if (Image* fill = barSimple ? barSimple->component<Image>() : nullptr) {
    fill->setFillAmount(std::clamp(PlayerPref::Health * 0.01f, 0.0f, 1.0f));
  }
}

// Suited to frequent calls: going from 30/90 to 29/90 redraws the text, while another call at
// 29/90 returns at once.
void GP_manager::Ammo() {
  // Either count may change alone: a shot spends the magazine, a pick-up fills the reserve.
  if (bulletLeft == PlayerPref::BulletLeft && ammoLeft_ == PlayerPref::Ammo) {
    return;
  }
  bulletLeft = PlayerPref::BulletLeft;
  ammoLeft_ = PlayerPref::Ammo;
  setText(GPMain.TxtAmmo, counterText(PlayerPref::BulletLeft, PlayerPref::Ammo));
}

// Redraws the money from the working copies, not from the store, so a purchase has to update
// PlayerPref before this is called.
void GP_manager::Reset() {
  setText(GPMain.TxtCash, std::to_string(PlayerPref::TotalDoller));
  setText(GPMain.TxtMedal, std::to_string(PlayerPref::TotalMedal));
  showItemCounts();
}

// The arguments come in the reverse of the displayed order: Amo(90, 30) shows "30/90".
void GP_manager::Amo(int amo, int bulletleft) {
  setText(GPMain.TxtBulletLeft, counterText(bulletleft, amo));
}

void GP_manager::CrossHairShow() {
  setActive(GPMain.crossHair1, true);
}

void GP_manager::CrossHairHide() {
  setActive(GPMain.crossHair1, false);
}

void GP_manager::CrossHairColer_red() {
  if (Image* image = GPMain.crossHair1 ? GPMain.crossHair1->component<Image>() : nullptr) {
    image->color = Color{1, 0, 0, 1};
  }
}

void GP_manager::CrossHairColer_white() {
  if (Image* image = GPMain.crossHair1 ? GPMain.crossHair1->component<Image>() : nullptr) {
    image->color = Color{1, 1, 1, 1};
  }
}

void GP_manager::healthTextanimate() {
  if (ExtraItemADs* notices = offers()) {
    notices->healthfull_in();
  }
}

void GP_manager::magzinefullanimation() {
  if (ExtraItemADs* notices = offers()) {
    notices->Resetmagzine();
  }
}

// ---------------------------------------------------------------- kills

void GP_manager::KillEnemy() {
  // The caller must already have raised PlayerPref::KillEnemy, because nothing here counts the
  // kill, while the display, the best score and the win check all read it. The totals below grow
  // by one per call, so there must be one call per kill.
  showKills();
  saveTotalEnemiesInMission();
  SaveTotalEnemiesKillInAllMission();
  SaveTotalEnemiesKillByWeapon();
  CheckMissionCompleteCondition();
  // Comes after the win check, and only where the manager's object carries a Target component.
  if (Target* areas = object().component<Target>()) {
    areas->checkClearArea();
  }
}

// ---------------------------------------------------------------- scope

void GP_manager::Zoom_in1() {
  showControlsOutsideTheScope(false);
  // The overlay does not appear yet: SetLayerOnAll() turns it on together with the layer change, a
  // quarter of a second later.
  startSequence(SetLayerOnAll(scopedGunLayer, 0.25f));
  if (GPZoom.ZoomSlider) {
    GPZoom.ZoomSlider->setValue(25);
    // Read back from the slider so that the record agrees with the value the slider really holds.
    PlayerPref::Fov = static_cast<int>(GPZoom.ZoomSlider->value());
  }
  enableCrosshairImages(false);
  setActive(GPMain.crossHair1, false);
  PlayerPref::IsZoom = true;
}

void GP_manager::Zoom_out() {
  PlayerPref::IsZoom = false;
  // Hidden directly, because SetLayerOnAll() touches the overlay only when it is given the scoped
  // layer.
  setActive(GPZoom.Zoomimage, false);
  showControlsOutsideTheScope(true);
  startSequence(SetLayerOnAll(weaponLayer, 0));
  if (GPZoom.WeaponCamera) {
    GPZoom.WeaponCamera->fieldOfView = 90;
  }
  enableCrosshairImages(true);
  // Enabling the image and activating its object are separate switches: the image is ready again,
  // but the crosshair stays unseen until CrossHairShow().
  setActive(GPMain.crossHair1, false);
}

void GP_manager::showControlsOutsideTheScope(bool shown) {
  for (const Ref<SceneObject>& control :
       {GPZoom.MainMenu, GPZoom.Jump, GPZoom.garnade, GPZoom.Gun, GPZoom.MoveInput}) {
    setActive(control, shown);
  }
}

void GP_manager::enableCrosshairImages(bool enabled) {
  for (const Ref<SceneObject>& cross : {GPMain.crossHair1, GPMain.crossCentre}) {
    if (Image* image = cross ? cross->component<Image>() : nullptr) {
      image->setEnabled(enabled);
    }
  }
}

Sequence GP_manager::SetLayerOnAll(int layer, float delay) {
  co_await wait(delay);
  // Fetched after the wait, so a weapon changed during the delay is the one that gets the layer.
  // With no gun held the sequence ends here, and the overlay stays off.
  SceneObject* gun = PlayerPref::CurrentGun.get();
  if (!gun) {
    co_return;
  }
  setActive(GPMain.crossHair1, false);
  setLayerBelow(*gun, layer);
  if (layer == scopedGunLayer) {
    setActive(GPZoom.Zoomimage, true);
  }
}

void GP_manager::ValueChangeCheck(float value) {
  if (!wholeNumberOf(value, PlayerPref::Fov)) {
    Log::warning("GP_manager on {}: zoom value {} is no field of view; the zoom stays at {}",
                 object().path(), value, PlayerPref::Fov);
  }
  PlayerPref::IsGameOver = false;
  PlayerPref::IsGamePause = false;
}

// ---------------------------------------------------------------- grenades and armour

void GP_manager::usegarnade() {
  // Counts down from the stored balance, not from the working copy, and stops at zero: 3 becomes
  // 2, and 0 stays 0 instead of turning into -1.
  PlayerPref::TotalGrenade = std::max(0, prefs().getInt(StoredKeys::TotalGarnade) - 1);
  prefs().setInt(StoredKeys::TotalGarnade, PlayerPref::TotalGrenade);
  setText(GPMain.TxtGarnade, std::to_string(PlayerPref::TotalGrenade));
}

void GP_manager::usearmor() {
  PlayerPref::TotalArmor = prefs().getInt(StoredKeys::TotalArmor);
  // IsPickArmor stays set until the armour ends, so another press meanwhile does not spend a
  // second one. The balance has been refreshed by then even when the request is refused.
  if (PlayerPref::IsPickArmor || PlayerPref::TotalArmor < 1) {
    return;
  }
  PlayerPref::TotalArmor = std::max(0, PlayerPref::TotalArmor - 1);
  prefs().setInt(StoredKeys::TotalArmor, PlayerPref::TotalArmor);
  setText(GPMain.TxtArmor, NumberFormat::custom(PlayerPref::TotalArmor, "00"));
  // The bar is only filled here; it starts to run down with StartArmor().
  if (GPMain.ImgArmor) {
    GPMain.ImgArmor->setFillAmount(1);
  }
  PlayerPref::IsPickArmor = true;
  setActive(GPMain.GlowArmor, true);
  if (ExtraItemADs* notices = offers()) {
    notices->armorPick_in();
  }
}

void GP_manager::StartArmor() {
  armortime = 1;
  // Each stored upgrade level is worth five seconds, so level 3 lasts 15. The tween takes the bar
  // from 1 to 0 through UpdateArmor() and calls armorend() when it is done.
  const float duration = prefs().getInt(StoredKeys::UpgradeArmor) * 5.0f;
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->valueTo(object(), armortime, armortime * 0, duration, "UpdateArmor", "armorend");
  }
}

void GP_manager::UpdateArmor(float newvalue) {
  if (GPMain.ImgArmor) {
    GPMain.ImgArmor->setFillAmount(std::clamp(newvalue, 0.0f, 1.0f));
  }
}

// Clearing IsPickArmor is what lets usearmor() accept the next armour.
void GP_manager::armorend() {
  PlayerPref::IsPickArmor = false;
  PlayerPref::IsStartArmor = false;
  setActive(GPMain.GlowArmor, false);
  ArmorAdsShow();
}

void GP_manager::ArmorAdsShow() {
  PlayerPref::IsPickArmor = false;
  PlayerPref::IsStartArmor = false;
  // The offer depends on the armour balance, so it asks the store, not the working copy.
  PlayerPref::TotalArmor = prefs().getInt(StoredKeys::TotalArmor);
  setActive(GPMain.ArmorAds, PlayerPref::TotalArmor < 1);
}

void GP_manager::jsjsjsjsjsjjsjsjsjs() {
  // Adds one armour to the stored balance. The outer limit mends a negative balance: -5 plus 1
  // gives -4, which is stored as 0.
  PlayerPref::TotalArmor = std::max(0, saturatingAdd(prefs().getInt(StoredKeys::TotalArmor), 1));
  prefs().setInt(StoredKeys::TotalArmor, PlayerPref::TotalArmor);
  ArmorAdsShow();
}

// ---------------------------------------------------------------- pause

void GP_manager::Pause() {
  requestInterstitial();
  setMasterVolume(0);
  pauseMusic();
  setText(GPGamePause.hint, randomHint());
  // The flag makes update() return early, while the zero time scale below halts whatever runs on
  // scaled time. Resume() has to undo both, along with the volume and the music.
  PlayerPref::IsGamePause = true;
  setTimeScale(0);
}

void GP_manager::Resume() {
  setMasterVolume(1);
  musiconnoff();
  setTimeScale(1);
  PlayerPref::IsGamePause = false;
}

void GP_manager::musiconnoff() {
  if (!GPGamePause.music) {
    return;
  }
  if (prefs().getInt(StoredKeys::Music) == 1) {
    GPGamePause.music->Play();
  } else {
    GPGamePause.music->UnPause();
  }
}

// Stops time alone: unlike in Pause(), the volume, the music and IsGamePause stay as they are.
void GP_manager::setting() {
  setTimeScale(0);
}

void GP_manager::unsetting() {
  setTimeScale(1);
}

// ---------------------------------------------------------------- mission end

void GP_manager::CheckMissionCompleteCondition() {
  // Reached after a kill and after an extra-task unit, so whichever requirement is met last
  // triggers the win. Kills are tested first, and below the quota nothing happens, not even a
  // reminder.
  if (PlayerPref::KillEnemy < PlayerPref::TotalEnemy) {
    return;
  }
  // More kills in the two seconds before the complete panel must not book the win again.
  if (successDecided_ || ended_) {
    return;
  }
  if (!GPMissionInfo.IsExtraItemPick) {
    bookWin();
    return;
  }
  GP_animation* notices = object().component<GP_animation>();
  // With two units required and all enemies dead, 2 of 2 books the win, 1 of 2 does nothing for
  // now, and 0 of 2 brings the target task back on screen as a reminder.
  if (PlayerPref::ExtraTask_achivement >= GPMissionInfo.TotalExtraItemPick) {
    if (notices) {
      notices->ExtraTaskCompleteHide();
    }
    bookWin();
  }
  if (PlayerPref::ExtraTask_achivement == 0 && notices) {
    notices->TargetTaskTextShow();
  }
}

void GP_manager::bookWin() {
  // Set before the delayed calls so that a further check cannot schedule them twice. The unlock is
  // stored right away, so it stands even if GameOver() ends the mission before GameCompleted()
  // runs.
  successDecided_ = true;
  ratesusandlevelcompletesave();
  // The last kill is seen for two seconds before the complete panel stops time.
  callLater("GameCompleted", 2);
  callLater("TimeControll", 3);
}

void GP_manager::ratesusandlevelcompletesave() {
  if (networkReachable && prefs().getInt(StoredKeys::IsRate) == 0) {
    startSequence(ratingPrompt());
  }

  const int unlocked = prefs().getInt(StoredKeys::TotalUnlockLevels);
  // Raises the unlocked level but never lowers it in this step: finishing mission 3 with 3
  // unlocked stores 4, while replaying mission 2 leaves the 3 alone.
  if (unlocked <= PlayerPref::MissionNo) {
    prefs().setInt(StoredKeys::TotalUnlockLevels, PlayerPref::MissionNo + 1);
  }
  // After mission 5 the value is set to 5, replacing the 6 that the step above may just have
  // written.
  if (PlayerPref::MissionNo == 5) {
    prefs().setInt(StoredKeys::TotalUnlockLevels, 5);
  }
}

Sequence GP_manager::ratingPrompt() {
  // Waits in real time because GameCompleted() sets the time scale to 0 after two seconds; a
  // scaled wait of 2.7 would then stand still and the prompt would not come.
  co_await waitReal(2.7f);
  if (ExtraItemADs* notices = offers()) {
    notices->EnjoyingWindwoAnimate_in();
  }
}

void GP_manager::TimeControll() {
  setTimeScale(0);
}

void GP_manager::GameCompleted() {
  // Once the mission has ended as lost there is nothing more: one end, one reward.
  if (!endMission(GPGameCompleted.Gamecompleted, GPGameCompleted.Hint, GPGameCompleted.TxtQuest,
                  GPGameCompleted.TxtCash)) {
    return;
  }
  saveTotalTime();
  // GameOver() leaves this unset, so the time of a lost mission is added when the player goes
  // Home().
  timeSaved_ = true;
}

void GP_manager::GameOver() {
  // A second death report (the clock and the player both end it) pays nothing.
  if (!endMission(GPGameOver.GameOver, GPGameOver.Hint, GPGameOver.Quest, GPGameOver.Cash)) {
    return;
  }
  if (Camera* mainCamera = Camera::main(engine())) {
    if (ImageEffect* tint = mainCamera->object().component<ImageEffect>()) {
      tint->setEnabled(true);
    }
  }
}

bool GP_manager::endMission(const Ref<SceneObject>& panel, const Ref<Text>& hint,
                            const Ref<Text>& quest, const Ref<Text>& cash) {
  if (inert_ || ended_) {
    return false;
  }
  // Raised before anything with an effect: a GameOver() after GameCompleted(), or the reverse,
  // stops at the test above, so only one panel opens.
  ended_ = true;
  requestInterstitial();
  setMasterVolume(0);
  pauseMusic();
  // Set for a win as well as for a loss, since it is what stops the clock and the counters in
  // update().
  PlayerPref::IsGameOver = true;
  hideMissionControls();
  setActive(panel, true);
  setText(hint, randomHint());
  setText(quest, std::to_string(PlayerPref::TotalQuest));
  // Building this text is also what pays the reward, so the line must run once per mission;
  // evaluating it again would pay again.
  setText(cash, "+" + std::to_string(payKills()));
  setTimeScale(0);
  return true;
}

int GP_manager::payKills() {
  // Two for each kill plus 12 for ending the mission: 10 kills pay 32, and none still pay 12.
  const int reward = saturatingAdd(saturatingAdd(PlayerPref::KillEnemy, PlayerPref::KillEnemy), 12);
  PlayerPref::TotalDoller = addToStored(StoredKeys::TotalDoller, reward);
  return reward;
}

void GP_manager::hideMissionControls() {
  setActive(GPMain.Menu, false);
  setActive(GPMain.Minimap, false);
  setActive(GPMain.FPSMenu, false);
}

// ---------------------------------------------------------------- statistics

void GP_manager::saveTotalEnemiesInMission() {
  const std::string key = StoredKeys::bestKillsInMission(PlayerPref::MissionNo);
  // Keeps the best result for the mission: 9 kills replace a stored 8, while a stored 12 stays.
  if (prefs().getInt(key) < PlayerPref::KillEnemy) {
    prefs().setInt(key, PlayerPref::KillEnemy);
  }
}

void GP_manager::SaveTotalEnemiesKillInAllMission() {
  addToStored(StoredKeys::TotalKillsAllMissions, 1);
}

void GP_manager::SaveTotalEnemiesKillByWeapon() {
  addToStored(StoredKeys::killsByWeapon(PlayerPref::CurrentWeaponName), 1);
}

void GP_manager::SaveTotalHeadShoot(std::string shottype) {
  // Only a head shot brings up the notice, but the hit is counted under its own key whatever the
  // area.
  if (shottype == "HeadShot") {
    if (ExtraItemADs* notices = offers()) {
      notices->headshoot_in();
    }
  }
  addToStored(StoredKeys::killsByArea(shottype), 1);
}

void GP_manager::SaveTotalDistanceShot(float metres) {
  // The finite test is needed beside the comparison: NaN is not less than 1 and would otherwise
  // pass.
  if (!std::isfinite(metres) || metres < 1) {
    return;
  }
  // Kept as a number, as the save format has it, but always a whole one.
  const auto whole = static_cast<float>(std::floor(std::min(metres, 1.0e9f)));
  // The record is compared in whole metres, so after 37 is stored a shot of 37.8 is cut to 37 and
  // writes nothing.
  if (prefs().getFloat(StoredKeys::TotalDistanceShot) < whole) {
    prefs().setFloat(StoredKeys::TotalDistanceShot, whole);
  }
}

void GP_manager::saveTotalTime() {
  // Each call adds the full mission timer to the stored sum, so it may run only once per mission;
  // timeSaved_ sees to that between GameCompleted() and Home().
  PlayerPref::TotalTimePlayed =
      static_cast<float>(prefs().getFloat(StoredKeys::TotalTimePlayed) + timer);
  prefs().setFloat(StoredKeys::TotalTimePlayed, PlayerPref::TotalTimePlayed);
}

// ---------------------------------------------------------------- navigation

void GP_manager::NextMission() {
  const int next = PlayerPref::MissionNo + 1;
  // Everything the next mission needs is looked at before anything is changed: a mission
  // with no scene or no whole catalogue row goes home with the record and store as they are.
  SceneObject* catalogue = engine().find("AllMissionInfo");
  AllMissionInfo* table = catalogue ? catalogue->component<AllMissionInfo>() : nullptr;
  // Scene 0 is home and mission numbers serve as scene indexes, so a count of 6 allows missions 1
  // to 5.
  if (next >= engine().scenes().sceneCount()) {
    Log::warning("{}: mission {} has no scene (the scene index lists {}); going home",
                 object().path(), next, engine().scenes().sceneCount() - 1);
    Home();
    return;
  }
  if (table == nullptr || next - 1 >= table->missionCount()) {
    Log::warning("{}: {} gives no whole row for mission {}; going home", object().path(),
                 table ? "the mission catalogue on " + catalogue->path()
                       : std::string("no \"AllMissionInfo\" object with a mission catalogue"),
                 next);
    Home();
    return;
  }
  // Catalogue rows count from 0 and missions from 1: mission 3 is row 2.
  const std::optional<AllMissionInfo::Entry> row = table->entry(next - 1);
  info = table;

  if (prefs().getInt(StoredKeys::TotalUnlockLevels) < next) {
    prefs().setInt(StoredKeys::TotalUnlockLevels, next);
  }
  // The record is filled before the scene loads because the next mission's start() reads MissionNo
  // and TotalEnemy from it.
  PlayerPref::IsComeFromMenu = true;
  PlayerPref::LevelNo = next;
  PlayerPref::MissionNo = next;
  PlayerPref::MissionTask = Localization::Get(row->task);
  PlayerPref::MissionName = Localization::Get(row->name);
  PlayerPref::TotalEnemy = row->kills;
  engine().scenes().loadScene(next);
}

void GP_manager::Replay() {
  // Pausing and ending a mission leave the engine's time scale at 0, and the reloaded scene would
  // otherwise begin with time standing still.
  setTimeScale(1);
  engine().scenes().loadScene(std::string(engine().scenes().activeScene().name));
}

void GP_manager::Home() {
  setTimeScale(1);
  // The complete step has already counted this mission's time.
  if (!timeSaved_) {
    saveTotalTime();
  }
  engine().scenes().loadScene(0);
}

void GP_manager::RateUs(std::string /*url*/) {
  // Once this is 1, ratesusandlevelcompletesave() no longer starts the rating prompt.
  prefs().setInt(StoredKeys::IsRate, 1);
}

void GP_manager::EnjoyingWindow_out() {
  if (ExtraItemADs* notices = offers()) {
    notices->EnjoyingWindwoAnimate_out();
  }
}

// ---------------------------------------------------------------- helpers

Prefs& GP_manager::prefs() const {
  return prefsOrMemory(engine(), object().path());
}

// Returns the new total so that a caller such as payKills() can refresh its working copy without a
// second read.
int GP_manager::addToStored(const std::string& key, int amount) {
  const int total = saturatingAdd(prefs().getInt(key), amount);
  prefs().setInt(key, total);
  return total;
}

// Looked up on each call and null when the manager's object has no such component, so callers test
// the result.
ExtraItemADs* GP_manager::offers() const {
  return object().component<ExtraItemADs>();
}

std::string GP_manager::randomHint() {
  // Without hints the result is an empty text, which also avoids a draw from an empty range.
  if (hints.empty()) {
    return {};
  }
  // The upper bound is not drawn itself: with 4 hints the pick is 0 to 3, which keeps the index
  // inside the list.
  const int pick = engine().random().range(0, static_cast<int>(hints.size()));
  return Localization::Get(hints[static_cast<size_t>(pick)]);
}

void GP_manager::requestInterstitial() {
  GameSdkOrvel::Instance(engine()).showInterstitial(0);
}

void GP_manager::setMasterVolume(float volume) {
  if (Audio* audio = engine().service<Audio>()) {
    audio->setMasterVolume(volume);
  }
}

void GP_manager::pauseMusic() {
  if (GPGamePause.music) {
    GPGamePause.music->Pause();
  }
}

void GP_manager::setTimeScale(float scale) {
  engine().time().timeScale = scale;
}

}  // namespace rl
