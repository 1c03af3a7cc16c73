/*
 * Pins the names and kinds of the stored keys, and reads mission entries from scene data. The
 * first test fills the store with every listed key in its expected kind, plays a mission over it,
 * then inspects both the log and the store, so that a read and a write as the wrong kind are each
 * noticed. The second loads a one-object scene whose lists differ in length and asks for entries
 * inside and outside the complete range.
 */
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "state/AllMissionInfo.h"
#include "state/StoredKeys.h"
#include "support/Recorder.h"

namespace rl {
namespace {

// ---- the save format ---------------------------------------------------------------

/// How a key is kept in the store: the type number next to it in the save.
enum class Kind : size_t { WholeNumber = 0, Number = 1, Text = 2 };

/// A key as the game spells it, as players' saves hold it, and the kind it is kept as.
struct StoredKey {
  // Built through StoredKeys, while `saved` is typed out by hand; comparing the two catches a
  // change in the code's spelling.
  std::string key;
  const char* saved;
  // The enumerator's number has to equal the position of the matching alternative in PrefValue,
  // because the test compares it with index().
  Kind kind;
};

/// Every key of the save. A changed space or letter, or a key kept as another kind, loses
/// players' progress.
const std::vector<StoredKey>& saveFormat() {
  using K = Kind;
  // Families of keys are covered by one sample each, such as star(0) for the stars. The grenade
  // and armour upgrades appear twice, once as a constant and once through upgradeItem(), since
  // both ways must lead to the same stored key.
  static const std::vector<StoredKey> keys = {
      {StoredKeys::TotalDoller, "TotalDoller", K::WholeNumber},
      {StoredKeys::TotalMedal, "TotalMedal", K::WholeNumber},
      {StoredKeys::TotalGarnade, "TotalGarnade", K::WholeNumber},
      {StoredKeys::TotalArmor, "TotalArmor", K::WholeNumber},
      {StoredKeys::RewardCash, "RewardCash", K::WholeNumber},
      {StoredKeys::RewardMedal, "RewardMedal", K::WholeNumber},
      {StoredKeys::TotalUnlockLevels, "Total_unlock_levels", K::WholeNumber},
      {StoredKeys::TutotialComplete, "TutotialComplete", K::WholeNumber},
      {StoredKeys::IsRate, "IsRate", K::WholeNumber},
      {StoredKeys::Primary, "Primary", K::WholeNumber},
      {StoredKeys::Secandary, "Secandary", K::WholeNumber},
      {StoredKeys::UpgradeGrenade, "upgradegrenade", K::WholeNumber},
      {StoredKeys::UpgradeArmor, "upgradearmor", K::WholeNumber},
      {StoredKeys::GameType, "Game Type", K::WholeNumber},
      {StoredKeys::TotalCoin, "total_coin", K::WholeNumber},
      {StoredKeys::TotalKillsAllMissions, "Total Enemies Kills In All Missions", K::WholeNumber},
      {StoredKeys::TotalTimePlayed, "Total Time Played", K::Number},
      {StoredKeys::TotalDistanceShot, "Total Distance Shot", K::Number},
      {StoredKeys::Sound, "sound", K::WholeNumber},
      {StoredKeys::Music, "music", K::WholeNumber},
      {StoredKeys::AutoShoot, "autoshoot", K::WholeNumber},
      {StoredKeys::LowQuality, "lowquality", K::WholeNumber},
      {StoredKeys::Sensivity, "sensivity", K::Number},
      {StoredKeys::star(0), "Star 0", K::WholeNumber},
      {StoredKeys::isGunBuyed(12), "IsGunBuyed12", K::WholeNumber},
      {StoredKeys::upgrade(3), "upgrade3", K::WholeNumber},
      {StoredKeys::upgradeItem("grenade"), "upgradegrenade", K::WholeNumber},
      {StoredKeys::upgradeItem("armor"), "upgradearmor", K::WholeNumber},
      {StoredKeys::plusRange(1), "PlusRange1", K::WholeNumber},
      {StoredKeys::plusDamage(2), "PlusDamage2", K::WholeNumber},
      {StoredKeys::plusAccuracy(4), "PlusAccuracy4", K::WholeNumber},
      {StoredKeys::killsByWeapon("Crossbow"), "Total Enemies Kills By Weapon Crossbow",
       K::WholeNumber},
      {StoredKeys::killsByArea("HeadShot"), "Total HeadShot", K::WholeNumber},
      {StoredKeys::enemiesInMission(1), "Total Enemy In Mission 1", K::WholeNumber},
      {StoredKeys::bestKillsInMission(1), "Total Enemies Kill In Mission1", K::WholeNumber},
      {StoredKeys::taskCompleted(7), "TaskCompleted7", K::WholeNumber},
      {StoredKeys::questPercentage(7), "Temp_percentage =7", K::WholeNumber},
      {StoredKeys::isCarBuyed(0), "is_car_buyed0", K::WholeNumber},
  };
  return keys;
}

// Seeds one key so that the mission finds a value of the expected kind already there. The number
// has a fraction, 1.5, so it cannot be mistaken for a whole number.
void storeAsItsKind(Prefs& prefs, const StoredKey& k) {
  switch (k.kind) {
    case Kind::WholeNumber:
      prefs.setInt(k.key, 1);
      break;
    case Kind::Number:
      prefs.setFloat(k.key, 1.5f);
      break;
    case Kind::Text:
      prefs.setString(k.key, "1");
      break;
  }
}

using SaveFormatTest = test::MissionFixture;

// The spelling of every key, and the kind the game reads and writes it as over a whole
// mission: started, a grenade thrown, an armour worn, paused and resumed, a head shot,
// won, rated and left for the menu.
TEST_F(SaveFormatTest, EveryKeyIsSpelledAndKeptAsPlayersSavesHoldIt) {
  // The same weapon name as the killsByWeapon sample in the table.
  PlayerPref::CurrentWeaponName = "Crossbow";
  for (const StoredKey& k : saveFormat()) {
    EXPECT_EQ(k.key, k.saved);
    storeAsItsKind(prefs(), k);
  }

  // Starts after the seeding, so only lines logged from the start of the mission onwards are
  // examined.
  LogCapture log;
  startMission1(2);
  manager().usegarnade();
  manager().usearmor();
  manager().StartArmor();
  manager().Pause();
  manager().Resume();
  manager().SaveTotalHeadShoot("HeadShot");
  kill(2);
  runSeconds(3);
  // Stops here if the mission was not won, because the reads and writes that follow a win would
  // otherwise go untested.
  ASSERT_TRUE(PlayerPref::IsGameOver) << "the mission was won";
  manager().RateUs("");
  manager().Home();
  engine.frame();

  for (const LogLine& line : log.lines()) {
    EXPECT_FALSE(line.text.starts_with("prefs: \"")) << line.text;  // read as another kind
  }
  for (const StoredKey& k : saveFormat()) {
    // index() tells which alternative the stored value holds now. A whole-number key such as
    // TotalDoller was seeded at index 0; if the game had written it as a float, it would show 1
    // here.
    const PrefValue* value = prefs().find(k.key);
    ASSERT_NE(value, nullptr) << k.saved;
    EXPECT_EQ(value->index(), static_cast<size_t>(k.kind)) << k.saved << " changed its kind";
  }
}

class AllMissionInfoTest : public ::testing::Test, public test::EngineFixture {
 protected:
  // The registry has to know the type before scene text can name it, so this happens ahead of
  // every test body.
  AllMissionInfoTest() { engine.registry().add<AllMissionInfo>(); }
};

// MissionLocation has two items where the other lists have three, so the shortest list sets the
// count to 2. Index 1 is then the last complete entry, and index 2 is refused although it has a
// name, a task, a date and a kill count.
TEST_F(AllMissionInfoTest, EntriesComeFromSceneDataAndAShortListIsReported) {
  ASSERT_TRUE(engine.scenes().loadSceneText("missions", R"({"objects": [{"name": "AllMissionInfo",
    "components": [{"type": "AllMissionInfo", "fields": {
      "MissionName": ["n1", "n2", "n3"], "MissionTask": ["t1", "t2", "t3"],
      "MissionDate": ["d1", "d2", "d3"], "MissionLocation": ["l1", "l2"],
      "TotalKillInMission": [4, 6, 8]}}]}]})"));
  const AllMissionInfo& info = *engine.find("/AllMissionInfo")->component<AllMissionInfo>();
  EXPECT_EQ(info.missionCount(), 2);
  auto second = info.entry(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->name, "n2");
  EXPECT_EQ(second->location, "l2");
  EXPECT_EQ(second->kills, 6);

  // Indexes count from zero, so the third mission is entry 2 in the call and in the logged
  // message.
  LogCapture log;
  EXPECT_FALSE(info.entry(2)) << "mission 3 has no location";
  EXPECT_FALSE(info.entry(-1));
  EXPECT_TRUE(
      log.contains("/AllMissionInfo AllMissionInfo: no mission entry 2 (2 complete entries)"));
}

}  // namespace
}  // namespace rl
