#pragma once

#include <string>
#include <string_view>

namespace rl {

/// Every key the game keeps in the preference store, spelled once. The keys are the save
/// format: players' saves from every release hold exactly these spellings, so they stay as
/// they are, odd ones ("TotalGarnade", "Secandary", "sensivity") included. Keys made of a
/// prefix and a number or name are built by the functions below; numbers are written in
/// decimal with no leading zeros.
struct StoredKeys {
  // Balances.
  static constexpr std::string_view TotalDoller = "TotalDoller";
  static constexpr std::string_view TotalMedal = "TotalMedal";
  static constexpr std::string_view TotalGarnade = "TotalGarnade";
  static constexpr std::string_view TotalArmor = "TotalArmor";
  static constexpr std::string_view RewardCash = "RewardCash";
  static constexpr std::string_view RewardMedal = "RewardMedal";

  // Progress.
  static constexpr std::string_view TotalUnlockLevels = "Total_unlock_levels";
  static constexpr std::string_view TutotialComplete = "TutotialComplete";
  static constexpr std::string_view IsRate = "IsRate";
  static constexpr std::string_view Primary = "Primary";
  static constexpr std::string_view Secandary = "Secandary";
  static constexpr std::string_view UpgradeGrenade = "upgradegrenade";
  static constexpr std::string_view UpgradeArmor = "upgradearmor";
  static constexpr std::string_view GameType = "Game Type";
  static constexpr std::string_view TotalCoin = "total_coin";

  // Statistics.
  static constexpr std::string_view TotalKillsAllMissions = "Total Enemies Kills In All Missions";
  static constexpr std::string_view TotalTimePlayed = "Total Time Played";
  static constexpr std::string_view TotalDistanceShot = "Total Distance Shot";

  // Settings.
  static constexpr std::string_view Sound = "sound";
  static constexpr std::string_view Music = "music";
  static constexpr std::string_view AutoShoot = "autoshoot";
  static constexpr std::string_view LowQuality = "lowquality";
  static constexpr std::string_view Sensivity = "sensivity";

  // Keys built from a prefix.
  static std::string star(int level);                         // "Star " + k
  static std::string isGunBuyed(int gun);                     // "IsGunBuyed" + k
  static std::string upgrade(int gun);                        // "upgrade" + k
  static std::string upgradeItem(std::string_view itemType);  // "upgrade" + "grenade"/"armor"
  static std::string plusRange(int gun);                      // "PlusRange" + k
  static std::string plusDamage(int gun);                     // "PlusDamage" + k
  static std::string plusAccuracy(int gun);                   // "PlusAccuracy" + k
  static std::string killsByWeapon(
      std::string_view weapon);  // "Total Enemies Kills By Weapon " + name
  static std::string killsByArea(std::string_view shotArea);  // "Total " + name
  static std::string enemiesInMission(int mission);           // "Total Enemy In Mission " + k
  static std::string bestKillsInMission(int mission);         // "Total Enemies Kill In Mission" + k
  static std::string taskCompleted(int quest);                // "TaskCompleted" + k
  static std::string questPercentage(int quest);              // "Temp_percentage =" + k
  static std::string isCarBuyed(int item);                    // "is_car_buyed" + k
};

}  // namespace rl
