/*
 * Turns a quest number into what it counts, its progress in percent and its display text. The last
 * digit of the number picks the kind of quest, and both the progress and the text start from that
 * rule. Storing progress reads the statistics once, computes each unclaimed quest that has a
 * target entry, and writes only values that changed. Quest numbers index fixed arrays without a
 * check, so callers must keep them from 0 up to the quest count.
 */
#include "quests/QuestTable.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/prefs/Prefs.h"
#include "state/StoredKeys.h"
#include "text/Localization.h"

namespace rl::quest_table {
namespace {

// Builds the whole key list in one go, so that later lookups by quest number hand out a finished
// string instead of composing it again.
template <class MakeKey>
std::array<std::string, kQuestCount> keysOf(MakeKey makeKey) {
  std::array<std::string, kQuestCount> keys;
  for (int k = 0; k < kQuestCount; ++k) {
    keys[static_cast<size_t>(k)] = makeKey(k);
  }
  return keys;
}

// Saturates instead of letting the cast change the value: a count of 3,000,000,000 becomes the
// largest int, not a negative number that would read as a claimed quest.
int clampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The gun of types 4..7, before and from quest 50 (indices into `kWeapons`).
int weaponOf(int type, bool secondHalf) {
  // The caller passes only types 4 to 7, so the default case is type 7.
  switch (type) {
    case 4:
      return 0;  // Sniper
    case 5:
      return secondHalf ? 2 : 1;  // M4 : Shotgun
    case 6:
      return secondHalf ? 4 : 3;  // M1911 : AK47
    default:
      return secondHalf ? 6 : 5;  // FNP : MP5
  }
}

}  // namespace

// The tens digit picks the mission: quest 42 asks for mission 5 and quest 48 for mission 15, so
// endings 2 and 8 together cover missions 1 to 20. Endings 4 to 7 reach the default, where the
// half of the list can change the gun: quest 15 uses index 1, quest 55 index 2.
Rule rule(int k) {
  const int type = k % 10;
  switch (type) {
    case 0:
      return {Counts::Kills};
    case 1:
      return {Counts::Minutes};
    case 2:
      return {Counts::Mission, k / 10 + 1};
    case 3:
      return {Counts::HeadShots};
    case 8:
      return {Counts::Mission, k / 10 + 11};
    case 9:
      return {Counts::Distance};
    default:
      return {Counts::WeaponKills, 0, weaponOf(type, k >= 50)};
  }
}

// The array is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::string& percentageKey(int k) {
  static const std::array<std::string, kQuestCount> keys = keysOf(StoredKeys::questPercentage);
  return keys[static_cast<size_t>(k)];
}

const std::string& completedKey(int k) {
  static const std::array<std::string, kQuestCount> keys = keysOf(StoredKeys::taskCompleted);
  return keys[static_cast<size_t>(k)];
}

// Takes one snapshot of the store, so a whole pass over the quests works from the same numbers.
// The composed keys are static and built on the first call only.
Statistics readStatistics(const Prefs& store) {
  static const std::array<std::string, kWeapons.size()> weaponKeys = [] {
    std::array<std::string, kWeapons.size()> keys;
    for (size_t i = 0; i < kWeapons.size(); ++i) {
      keys[i] = StoredKeys::killsByWeapon(kWeapons[i]);
    }
    return keys;
  }();
  // Slot 0 stays an empty string, so that a mission number can serve as the index directly.
  static const std::array<std::string, kLastMission + 1> requiredKeys = [] {
    std::array<std::string, kLastMission + 1> keys;
    for (int m = 1; m <= kLastMission; ++m) {
      keys[static_cast<size_t>(m)] = StoredKeys::enemiesInMission(m);
    }
    return keys;
  }();
  static const std::array<std::string, kLastMission + 1> bestKeys = [] {
    std::array<std::string, kLastMission + 1> keys;
    for (int m = 1; m <= kLastMission; ++m) {
      keys[static_cast<size_t>(m)] = StoredKeys::bestKillsInMission(m);
    }
    return keys;
  }();
  static const std::string headShotKey = StoredKeys::killsByArea("HeadShot");

  Statistics stats;
  stats.kills = store.getInt(StoredKeys::TotalKillsAllMissions);
  stats.headShots = store.getInt(headShotKey);
  const float metres = store.getFloat(StoredKeys::TotalDistanceShot);
  // Converting a float that is not finite or too large to an integer is undefined, so the value is
  // checked and bounded first. Fractions are dropped: 149.8 counts as 149.
  stats.distance =
      std::isfinite(metres) ? static_cast<int64_t>(std::clamp(metres, 0.0f, 1.0e9f)) : 0;
  stats.secondsPlayed = store.getFloat(StoredKeys::TotalTimePlayed);
  for (size_t i = 0; i < kWeapons.size(); ++i) {
    stats.weaponKills[i] = store.getInt(weaponKeys[i]);
  }
  for (int m = 1; m <= kLastMission; ++m) {
    const auto at = static_cast<size_t>(m);
    stats.required[at] = store.getInt(requiredKeys[at]);
    stats.best[at] = store.getInt(bestKeys[at]);
  }
  return stats;
}

// An empty result means that no progress can be told and the stored value should be left alone.
// That happens only for a mission without a stored enemy count; a target of 0 gives 0 percent
// instead. Both tests also prevent a division by zero.
std::optional<int> progress(int k, int target, const Statistics& stats) {
  const Rule r = rule(k);
  if (r.counts == Counts::Mission) {
    const auto at = static_cast<size_t>(r.mission);
    const int64_t required = stats.required[at];
    if (required == 0) {
      return std::nullopt;
    }
    // Mission progress is capped at 100, unlike the other kinds: a best of 15 out of 20 gives 75,
    // and 30 out of 20 gives 100.
    return clampToInt(std::clamp<int64_t>(stats.best[at] * 100 / required, -10, 100));
  }
  if (target == 0) {
    return 0;
  }
  if (r.counts == Counts::Minutes) {
    const double seconds = std::isfinite(stats.secondsPlayed) ? stats.secondsPlayed : 0.0;
    // Only full minutes count: 150 seconds towards a target of 10 minutes are 2 minutes, hence 20
    // percent. The bounds on the next line keep the conversion to an integer defined.
    const double percent = std::floor(seconds / 60) * 100 / target;
    return clampToInt(static_cast<int64_t>(std::clamp(percent, -2.0e9, 2.0e9)));
  }
  int64_t count = 0;
  switch (r.counts) {
    case Counts::Kills:
      count = stats.kills;
      break;
    case Counts::HeadShots:
      count = stats.headShots;
      break;
    case Counts::Distance:
      count = stats.distance;
      break;
    default:
      count = stats.weaponKills[static_cast<size_t>(r.weapon)];
      break;
  }
  // Multiplying before dividing keeps the fraction that integer division would lose: 7 of 20 gives
  // 35, not 0. There is no cap, so 50 of 20 gives 250.
  return clampToInt(count * 100 / target);
}

Pass storeProgress(Prefs& store, const std::vector<int>& targets) {
  const Statistics stats = readStatistics(store);
  Pass pass;
  // Quests past the end of the target list are not touched and keep what the store holds.
  const int quests = std::min<int>(kQuestCount, static_cast<int>(targets.size()));
  for (int k = 0; k < quests; ++k) {
    if (store.getInt(completedKey(k)) == 1) {
      continue;  // claimed: its progress stays as the claim left it
    }
    const std::optional<int> p = progress(k, targets[static_cast<size_t>(k)], stats);
    if (!p) {
      continue;
    }
    ++pass.computed;
    const std::string& key = percentageKey(k);
    const PrefValue* held = store.find(key);
    // A value held under another type yields null here, so it is replaced by an int even if the
    // number is the same.
    const int* heldInt = held != nullptr ? std::get_if<int>(held) : nullptr;
    if (heldInt != nullptr && *heldInt == *p) {
      continue;  // already stored: a write would cost a save for nothing
    }
    store.setInt(key, *p);
    ++pass.written;
  }
  return pass;
}

// Each fragment is looked up on its own and the number is put in between, so one translation
// serves every target. Mission texts differ: the mission number is part of the key, and each
// mission needs its own entry.
std::string text(int k, int target, const SceneObject* caller) {
  const std::string n = std::to_string(target);
  const auto t = [caller](const std::string& key) { return Localization::Get(caller, key); };
  const Rule r = rule(k);
  switch (r.counts) {
    case Counts::Kills:
      return t("击杀 ") + n + t(" 敌人");
    case Counts::Minutes: {
      // The table may carry a whole text for a number of minutes; otherwise the number
      // and the unit's own text.
      const std::string whole = n + "(分钟)";
      // With a target of 30 the key tried first is "30(分钟)". The dictionary is consulted only once
      // the localization has loaded.
      const bool ownText = Localization::localizationLoaded &&
                           Localization::dictionary.find(whole) != Localization::dictionary.end();
      return t("时间奖励  ") + (ownText ? t(whole) : n + t("(分钟)"));
    }
    case Counts::Mission:
      return t("完成使命 " + std::to_string(r.mission));
    case Counts::HeadShots:
      return n + t(" 爆头");
    case Counts::Distance:
      return t("远距离射击 ") + n + t("(米)");
    case Counts::WeaponKills:
      break;
  }
  // The order must follow the weapon indices that the rule yields, since the entry is picked by
  // position; a swapped pair would name the wrong gun.
  static constexpr std::array<const char*, kWeapons.size()> prefixes = {
      "狙击 [", "猎枪 [", "M4 [", "AK-47 [", "M9 [", "MP5 [", "FNP-90 ["};
  // The M9 quests close with their own text.
  const char* suffix = r.weapon == 4 ? "] Kills" : "] 击杀";
  return t(prefixes[static_cast<size_t>(r.weapon)]) + n + t(suffix);
}

}  // namespace rl::quest_table
