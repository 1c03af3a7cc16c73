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
  static inline const std::string TotalDoller{"TotalDoller"};
  static inline const std::string TotalMedal{"TotalMedal"};
  static inline const std::string TotalGarnade{"TotalGarnade"};
  static inline const std::string TotalArmor{"TotalArmor"};
  static inline const std::string RewardCash{"RewardCash"};
  static inline const std::string RewardMedal{"RewardMedal"};

  // Progress.
  static inline const std::string TotalUnlockLevels{"Total_unlock_levels"};
  static inline const std::string TutotialComplete{"TutotialComplete"};
  static inline const std::string IsRate{"IsRate"};
  static inline const std::string Primary{"Primary"};
  static inline const std::string Secandary{"Secandary"};
  static inline const std::string UpgradeGrenade{"upgradegrenade"};
  static inline const std::string UpgradeArmor{"upgradearmor"};
  static inline const std::string GameType{"Game Type"};
  static inline const std::string TotalCoin{"total_coin"};

  // Statistics.
  static inline const std::string TotalKillsAllMissions{"Total Enemies Kills In All Missions"};
  static inline const std::string TotalTimePlayed{"Total Time Played"};
  static inline const std::string TotalDistanceShot{"Total Distance Shot"};

  // Settings.
  static inline const std::string Sound{"sound"};
  static inline const std::string Music{"music"};
  static inline const std::string AutoShoot{"autoshoot"};
  static inline const std::string LowQuality{"lowquality"};
  static inline const std::string Sensivity{"sensivity"};

  // Desktop settings: the window, the volumes, the view and the controls a desktop player
  // sets on the settings panel, next to the design's settings, whose meaning they leave
  // alone.
  static inline const std::string InvertLook{"desktop invertlook"};              // int 0/1
  static inline const std::string FieldOfView{"desktop fieldofview"};            // float, degrees
  static inline const std::string HudScale{"desktop hudscale"};                  // float 0.5..2
  static inline const std::string MasterVolume{"desktop mastervolume"};          // float 0..1
  static inline const std::string MusicVolume{"desktop musicvolume"};            // float 0..1
  static inline const std::string EffectsVolume{"desktop effectsvolume"};        // float 0..1
  static inline const std::string WindowMode{"desktop windowmode"};              // int 0..2
  static inline const std::string Resolution{"desktop resolution"};              // "WxH"
  static inline const std::string FrameCap{"desktop framecap"};                  // 30/60/120/0
  static inline const std::string PauseOnFocusLoss{"desktop pauseonfocusloss"};  // int 0/1
  static inline const std::string Bindings{"desktop bindings"};  // text: the controls table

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
