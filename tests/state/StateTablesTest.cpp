#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "state/AllMissionInfo.h"
#include "state/StoredKeys.h"
#include "support/Recorder.h"

namespace rl {
namespace {

// The built keys are the save format: a changed space or letter loses players' progress.
TEST(StoredKeysTest, PrefixedKeysAreSpelledAsSavesHoldThem) {
  struct Case {
    std::string built;
    const char* stored;
  };
  for (const Case& c :
       {Case{StoredKeys::star(0), "Star 0"}, Case{StoredKeys::isGunBuyed(12), "IsGunBuyed12"},
        Case{StoredKeys::upgrade(3), "upgrade3"},
        Case{StoredKeys::upgradeItem("grenade"), "upgradegrenade"},
        Case{StoredKeys::plusAccuracy(4), "PlusAccuracy4"},
        Case{StoredKeys::killsByWeapon("Crossbow"), "Total Enemies Kills By Weapon Crossbow"},
        Case{StoredKeys::killsByArea("HeadShot"), "Total HeadShot"},
        Case{StoredKeys::enemiesInMission(3), "Total Enemy In Mission 3"},
        Case{StoredKeys::bestKillsInMission(3), "Total Enemies Kill In Mission3"},
        Case{StoredKeys::taskCompleted(7), "TaskCompleted7"},
        Case{StoredKeys::questPercentage(7), "Temp_percentage =7"},
        Case{StoredKeys::isCarBuyed(0), "is_car_buyed0"}}) {
    EXPECT_EQ(c.built, c.stored);
  }
  EXPECT_EQ(StoredKeys::upgradeItem("armor"), StoredKeys::UpgradeArmor);
  EXPECT_EQ(StoredKeys::upgradeItem("grenade"), StoredKeys::UpgradeGrenade);
}

class AllMissionInfoTest : public ::testing::Test, public test::EngineFixture {
 protected:
  AllMissionInfoTest() { engine.registry().add<AllMissionInfo>(); }
};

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

  LogCapture log;
  EXPECT_FALSE(info.entry(2)) << "mission 3 has no location";
  EXPECT_FALSE(info.entry(-1));
  EXPECT_TRUE(
      log.contains("/AllMissionInfo AllMissionInfo: no mission entry 2 (2 complete entries)"));
}

}  // namespace
}  // namespace rl
