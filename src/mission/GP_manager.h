#pragma once

#include <string>
#include <vector>

#include "mission/GP_Panels.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "player/WeaponEffects.h"

namespace rl {

class AllMissionInfo;
class ExtraItemADs;
class FPSPlayer;
class Prefs;

/// The mission manager on "GP_Manager": readies the mission when the scene starts, runs
/// the mission clock, keeps the head-up display current, runs the scope view, grenades,
/// armour and pause, and decides how the mission ends (won or lost), paying the kills'
/// cash, storing the statistics and unlocking the next mission.
class GP_manager : public Component {
 public:
  static constexpr const char* kTypeName = "GP_manager";

  /// Copied into PlayerPref::is_apply_chang at start.
  bool is_apply_change = true;
  GP_MainC GPMain;
  Zoom GPZoom;
  GP_GameComplete GPGameCompleted;
  GP_GamePause GPGamePause;
  GP_GameOver GPGameOver;
  GP_MissionInfo GPMissionInfo;
  /// The player's explosion effects, found at start.
  Ref<WeaponEffects> WeaponEffectsComponent;
  float minutes = 0;
  float seconds = 0;
  /// Remaining seconds of a timed mission.
  float tempt = 0;
  float armortime = 1;
  /// Magazine count as last shown.
  int bulletLeft = 0;
  Ref<AllMissionInfo> info;
  /// String-table keys of the hints on the pause, complete and game-over panels.
  std::vector<std::string> hints;
  /// Layer the weapon camera draws the held gun on, and the one it leaves out while the
  /// scope overlay is up.
  int weaponLayer = 8;
  int scopedGunLayer = 22;
  /// The clock shows red from this many seconds left.
  float redClockSeconds = 10;
  Color redClockColor{1, 0, 0, 1};

  /// Seconds of mission time so far; the statistics read it. Summed in double precision:
  /// a float one loses part of each frame once it reads tens of seconds, and drifts off
  /// game time the more the higher the frame rate.
  static inline double timer = 0;
  /// Whether the device reports a network connection (the rating prompt needs one).
  static inline bool networkReachable = true;

  template <class V>
  void fields(V& v) {
    v("is_apply_change", is_apply_change);
    v("GPMain", GPMain);
    v("GPZoom", GPZoom);
    v("GPGameCompleted", GPGameCompleted);
    v("GPGamePause", GPGamePause);
    v("GPGameOver", GPGameOver);
    v("GPMissionInfo", GPMissionInfo);
    v("WeaponEffectsComponent", WeaponEffectsComponent);
    v("minutes", minutes);
    v("seconds", seconds);
    v("tempt", tempt);
    v("armortime", armortime);
    v("bulletLeft", bulletLeft);
    v("hints", hints);
    v("weaponLayer", weaponLayer);
    v("scopedGunLayer", scopedGunLayer);
    v("redClockSeconds", redClockSeconds);
    v("redClockColor", redClockColor);
  }

  template <class M>
  static void methods(M& m) {
    m("Health", &GP_manager::Health);
    m("Ammo", &GP_manager::Ammo);
    m("KillEnemy", &GP_manager::KillEnemy);
    m("SaveTotalHeadShoot", &GP_manager::SaveTotalHeadShoot);
    m("SaveTotalDistanceShot", &GP_manager::SaveTotalDistanceShot);
    m("CheckMissionCompleteCondition", &GP_manager::CheckMissionCompleteCondition);
    m("GameCompleted", &GP_manager::GameCompleted);
    m("GameOver", &GP_manager::GameOver);
    m("TimeControll", &GP_manager::TimeControll);
    m("StartArmor", &GP_manager::StartArmor);
    m("UpdateArmor", &GP_manager::UpdateArmor);
    m("armorend", &GP_manager::armorend);
    m("usegarnade", &GP_manager::usegarnade);
    m("usearmor", &GP_manager::usearmor);
    m("jsjsjsjsjsjjsjsjsjs", &GP_manager::jsjsjsjsjsjjsjsjsjs);
    m("Zoom_in1", &GP_manager::Zoom_in1);
    m("Zoom_out", &GP_manager::Zoom_out);
    m("ValueChangeCheck", &GP_manager::ValueChangeCheck);
    m("CrossHairShow", &GP_manager::CrossHairShow);
    m("CrossHairHide", &GP_manager::CrossHairHide);
    m("CrossHairColer_red", &GP_manager::CrossHairColer_red);
    m("CrossHairColer_white", &GP_manager::CrossHairColer_white);
    m("healthTextanimate", &GP_manager::healthTextanimate);
    m("magzinefullanimation", &GP_manager::magzinefullanimation);
    m("Pause", &GP_manager::Pause);
    m("Resume", &GP_manager::Resume);
    m("setting", &GP_manager::setting);
    m("unsetting", &GP_manager::unsetting);
    m("saveTotalEnemiesInMission", &GP_manager::saveTotalEnemiesInMission);
    m("SaveTotalEnemiesKillInAllMission", &GP_manager::SaveTotalEnemiesKillInAllMission);
    m("SaveTotalEnemiesKillByWeapon", &GP_manager::SaveTotalEnemiesKillByWeapon);
    m("saveTotalTime", &GP_manager::saveTotalTime);
    m("NextMission", &GP_manager::NextMission);
    m("Replay", &GP_manager::Replay);
    m("Home", &GP_manager::Home);
    m("RateUs", &GP_manager::RateUs);
    m("EnjoyingWindow_out", &GP_manager::EnjoyingWindow_out);
    m("Reset", &GP_manager::Reset);
  }

  void start() override;
  void update() override;

  // ---- display ----
  /// Health bar: normal from 40, low bar and warning below.
  void Health(float health);
  /// Redraws the magazine text when the magazine count has changed.
  void Ammo();
  /// Rewrites the cash, medal, grenade and armour texts from the record.
  void Reset();
  /// `TxtBulletLeft` = bulletleft + "/" + amo.
  void Amo(int amo, int bulletleft);
  void CrossHairShow();
  void CrossHairHide();
  void CrossHairColer_red();
  void CrossHairColer_white();
  void healthTextanimate();
  void magzinefullanimation();

  // ---- kills and the clock ----
  /// One more enemy dead (the record's count is already raised).
  void KillEnemy();
  /// Kills the player with an explosion at `point` (the countdown ran out, or a suicide
  /// attacker reached the player).
  void Timeover(const Vec3& point);

  // ---- scope ----
  void Zoom_in1();
  void Zoom_out();
  /// After `delay` s puts the held gun and everything below it on `layer`.
  Sequence SetLayerOnAll(int layer, float delay);
  void ValueChangeCheck(float value);

  // ---- grenades and armour ----
  void usegarnade();
  void usearmor();
  void StartArmor();
  void UpdateArmor(float newvalue);
  void armorend();
  void ArmorAdsShow();
  /// Grants one armour (the armour offer).
  void jsjsjsjsjsjjsjsjsjs();

  // ---- pause ----
  void Pause();
  void Resume();
  void musiconnoff();
  void setting();
  void unsetting();

  // ---- mission end ----
  void CheckMissionCompleteCondition();
  void ratesusandlevelcompletesave();
  void TimeControll();
  void GameCompleted();
  void GameOver();
  void SaveTotalHeadShoot(std::string shottype);
  /// A kill by the player's shot from `metres` away: "Total Distance Shot" keeps the
  /// longest such kill in whole metres (a number), so it only ever rises.
  void SaveTotalDistanceShot(float metres);
  void saveTotalEnemiesInMission();
  void SaveTotalEnemiesKillInAllMission();
  void SaveTotalEnemiesKillByWeapon();
  void saveTotalTime();
  void NextMission();
  void Replay();
  void Home();
  void RateUs(std::string url);
  void EnjoyingWindow_out();

 private:
  /// The win is decided: bookkeeping now, the complete step two seconds later.
  void bookWin();
  /// One line naming every display reference the scene left empty; the operations that
  /// need one skip that part of their work.
  void reportEmptyReferences();
  Prefs& prefs() const;
  /// Adds to a stored counter at once, stopping at the largest number; the new total.
  int addToStored(const std::string& key, int amount);
  ExtraItemADs* offers() const;
  void showKills();
  /// Remaining time of a timed mission; at zero the player dies.
  void runCountdown();
  /// Seconds left of a timed mission, not below 0.
  double remainingSeconds() const;
  /// `minutes` and `seconds` of the clock reading `clockSeconds`.
  void splitClock(double clockSeconds);
  void showClock();
  void showItemCounts();
  void hideMissionControls();
  /// What every end of the mission does, won or lost: asks for an interstitial, silences
  /// the mission, marks it over, swaps the controls for the end panel with its hint, quest
  /// count and cash reward (paid now) and stops time. False, doing nothing, when the
  /// mission has ended already or never started.
  bool endMission(const Ref<SceneObject>& panel, const Ref<Text>& hint, const Ref<Text>& quest,
                  const Ref<Text>& cash);
  /// The touch controls the scope view hides (menu, jump, grenade, gun, movement).
  void showControlsOutsideTheScope(bool shown);
  void enableCrosshairImages(bool enabled);
  std::string randomHint();
  int payKills();
  void requestInterstitial();
  void setMasterVolume(float volume);
  void pauseMusic();
  void setTimeScale(float scale);
  Sequence ratingPrompt();

  /// The player found at start; the countdown's end kills it.
  Ref<FPSPlayer> player_;
  /// No player in the scene: the clock and the end steps stay off.
  bool inert_ = true;
  /// The win has been booked; the complete step is on its way.
  bool successDecided_ = false;
  /// The mission has ended as won or lost and its reward is paid.
  bool ended_ = false;
  /// The complete step has counted this mission's time already.
  bool timeSaved_ = false;
  /// Reserve count as last shown (beside bulletLeft).
  int ammoLeft_ = 0;
};

}  // namespace rl
