#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rl {

class Prefs;
class SceneObject;

/// The hundred quests of the quest board: what quest k counts, its text, and its progress
/// from the statistics the missions store. Quest k has type k mod 10; the guns of types
/// 5, 6 and 7 change at quest 50.
namespace quest_table {

constexpr int kQuestCount = 100;
/// Finish-mission quests name missions 1..20 (types 2 and 8).
constexpr int kLastMission = 20;

/// What a quest counts.
enum class Counts { Kills, Minutes, Mission, HeadShots, WeaponKills, Distance };

struct Rule {
  Counts counts = Counts::Kills;
  /// The mission of a finish-mission quest (1..20).
  int mission = 0;
  /// Index into `kWeapons` of a gun quest.
  int weapon = -1;
};

/// The guns whose kills quests count, by their names in "Total Enemies Kills By Weapon ".
constexpr std::array<const char*, 7> kWeapons = {"Sniper", "Shotgun", "M4", "AK47",
                                                 "M1911",  "MP5",     "FNP"};

/// The rule of quest k (0..99).
Rule rule(int k);

/// The statistics the quests read, taken from the store in one pass.
struct Statistics {
  int64_t kills = 0;
  int64_t headShots = 0;
  int64_t distance = 0;
  double secondsPlayed = 0;
  std::array<int64_t, kWeapons.size()> weaponKills{};
  /// Per mission 1..20 (entry 0 unused): kills required (0 when not stored) and best kills.
  std::array<int64_t, kLastMission + 1> required{};
  std::array<int64_t, kLastMission + 1> best{};
};

Statistics readStatistics(const Prefs& store);

/// Quest k's progress in percent, or nothing when it cannot be told (a finish-mission
/// quest whose mission has stored no required kills), in which case the stored value
/// stays. A target of 0 gives 0; counted quests have no upper bound.
std::optional<int> progress(int k, int target, const Statistics& stats);

/// What one pass over the quests did.
struct Pass {
  int computed = 0;  // quests whose progress was worked out
  int written = 0;   // values that differed from the stored ones and were stored
};

/// Reads the statistics once and stores the progress of every quest that has a target
/// (the first `targets.size()` quests) and is not claimed. A value already stored is not
/// written again.
Pass storeProgress(Prefs& store, const std::vector<int>& targets);

/// The stored keys of quest k, built once for the whole run.
const std::string& percentageKey(int k);
const std::string& completedKey(int k);

/// Quest k's text in the player's language (chosen through `caller`'s engine), N being
/// its target.
std::string text(int k, int target, const SceneObject* caller);

}  // namespace quest_table
}  // namespace rl
