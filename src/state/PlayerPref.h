#pragma once

#include <string>

#include "platform/core/Object.h"

namespace rl {

class SceneObject;
class Slider;

/// The game state record: the values of the current run of the program, shared by every
/// part of the game. It is not saved as a whole; balances are working copies of stored
/// keys (StoredKeys), re-read when a screen or a mission starts and written back at once
/// after each change.
///
/// The fields start at their start values once per process (resetToStartValues, called
/// when the game boots, after the string tables are usable).
struct PlayerPref {
  // Scope and mission counters.
  static inline int Fov = 1;
  static inline int Score = 0;
  static inline int Health = 0;
  static inline int Remaining_Bullet = 0;
  static inline int Range_AutoFire = 500;
  static inline int TotalEnemy = 10;
  static inline int KillEnemy = 0;
  static inline int BulletLeft = 0;
  static inline int Ammo = 0;
  static inline int LevelNo = 0;
  // Working copies of the balances.
  static inline int TotalDoller = 0;
  static inline int TotalMedal = 0;
  static inline int TotalGrenade = 0;
  static inline int TotalArmor = 0;
  // Mission and weapons.
  static inline int MissionNo = 1;
  static inline int TotalEnemyKills = 0;
  static inline int HeadShoot = 0;
  static inline int TotalHeadShoot = 0;
  static inline int TotalQuest = 0;
  static inline int primarygun = 0;
  static inline int secondarygun = 2;
  static inline int CurrentGunIndex = 0;
  static inline int RewardedBonus = 0;
  static inline int DefuseBombTime = 0;
  static inline int ExtraTask_achivement = 0;
  static inline int TotalExtraTask = 0;
  static inline float TotalTimePlayed = 0;
  static inline float Sensitivity = 0;
  // Switches.
  static inline bool is_apply_chang = true;
  static inline bool Use_AutoFire = true;
  static inline bool AutoFire = true;
  static inline bool IsGameOver = false;
  static inline bool IsGamePause = false;
  static inline bool IsSoundOn = true;
  static inline bool IsMusicOn = true;
  static inline bool IsQualityLow = true;
  static inline bool IsZoom = false;
  static inline bool IsPickArmor = false;
  static inline bool IsStartArmor = false;
  static inline bool IsComeFromMenu = true;
  static inline bool isGarnadeThrough = false;
  static inline bool isMinesTextShow = false;
  static inline bool isExtraItemPick = false;
  // Scene objects of the moment.
  static inline Ref<Slider> Menu_Loading;
  static inline Ref<SceneObject> CurrentGun;
  // Texts, from the string table at start.
  static inline std::string CurrentWeaponName;
  static inline std::string RewardedBonusType;
  static inline std::string MissionTask;
  static inline std::string MissionName;

  /// Every field back to its start value; the texts through the string table.
  static void resetToStartValues();
};

/// The quest board's companion record.
struct PlayerPrefQuest {
  static inline int ClickButton = 0;
};

}  // namespace rl
