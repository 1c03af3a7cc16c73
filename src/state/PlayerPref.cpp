/*
 * Puts the process-wide game record back to its start values, field by field. The four texts come
 * from the string table, so a table has to be loaded before this runs.
 */
#include "state/PlayerPref.h"

#include "text/Localization.h"

namespace rl {

// The numbers and switches repeat the initialisers in PlayerPref.h, so a changed start value must
// be changed in both places.
void PlayerPref::resetToStartValues() {
  Fov = 1;
  Score = 0;
  Health = 0;
  Remaining_Bullet = 0;
  Range_AutoFire = 500;
  TotalEnemy = 10;
  KillEnemy = 0;
  BulletLeft = 0;
  Ammo = 0;
  LevelNo = 0;
  TotalDoller = 0;
  TotalMedal = 0;
  TotalGrenade = 0;
  TotalArmor = 0;
  MissionNo = 1;
  TotalEnemyKills = 0;
  HeadShoot = 0;
  TotalHeadShoot = 0;
  TotalQuest = 0;
  primarygun = 0;
  secondarygun = 2;
  CurrentGunIndex = 0;
  RewardedBonus = 0;
  DefuseBombTime = 0;
  ExtraTask_achivement = 0;
  TotalExtraTask = 0;
  TotalTimePlayed = 0;
  Sensitivity = 0;
  is_apply_chang = true;
  Use_AutoFire = true;
  AutoFire = true;
  IsGameOver = false;
  IsGamePause = false;
  IsSoundOn = true;
  IsMusicOn = true;
  IsQualityLow = true;
  IsZoom = false;
  IsPickArmor = false;
  IsStartArmor = false;
  IsComeFromMenu = true;
  isGarnadeThrough = false;
  isMinesTextShow = false;
  isExtraItemPick = false;
  Menu_Loading.reset();
  CurrentGun.reset();
  // A null caller means no language is chosen here; with no table loaded, these fields would
  // receive the Chinese keys themselves.
  CurrentWeaponName = Localization::Get(nullptr, "狙击兵");
  RewardedBonusType = Localization::Get(nullptr, "现金");
  MissionTask = Localization::Get(nullptr, "在第一次任务中消灭所有敌人");
  MissionName = Localization::Get(nullptr, "围墙前哨");
  PlayerPrefQuest::ClickButton = 0;
}

}  // namespace rl
