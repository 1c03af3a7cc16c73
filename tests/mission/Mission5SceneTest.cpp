/*
 * Checks the data of the fifth mission's scene against the rules its play depends on. Guard areas
 * come out in turn, and the last entry of the area list holds the wave sequencer instead of
 * guards, which is how the waves follow the areas. The tests inspect the loaded lists first, then
 * switch everything on and use the log to find soldiers that could not be placed properly.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/AI.h"
#include "enemies/NPCSpawner.h"
#include "enemies/WaveManager.h"
#include "mission/MissionFixture.h"
#include "mission/Target.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace rl::test {
namespace {

/// The harbour as it ships: its target areas, its wave sequencer and where they stand.
class Mission5SceneTest : public MissionFixture {
 protected:
  // The mission number and kill total are set before loading, because loadMission also runs the
  // frame in which the scene's components start.
  void SetUp() override {
    PlayerPref::MissionNo = 5;
    PlayerPref::TotalEnemy = 24;
    loadMission("Mission5");
  }
  Target& areas() { return *object("/GP_Manager").component<Target>(); }
  WaveManager& waves() { return *object("/Waves").component<WaveManager>(); }
  static int planned(const MultiDimensionalInt& plan) {
    int total = 0;
    for (int count : plan.NpcCounts) {
      total += count;
    }
    return total;
  }
};

TEST_F(Mission5SceneTest, ThreeAreasOfFourGuardsComeOutOneAtATimeAndThenTheWaves) {
  ASSERT_EQ(areas().GPTargetArea.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const GP_TargetArea& area = areas().GPTargetArea[i];
    ASSERT_EQ(area.Enemyies.size(), 4u);
    for (const Ref<SceneObject>& guard : area.Enemyies) {
      ASSERT_TRUE(guard);
      EXPECT_NE(guard->component<AI>(), nullptr) << guard->path();
      // Just the first area is active after loading; the other two wait switched off.
      EXPECT_EQ(guard->activeSelf(), i == 0) << guard->path();
    }
  }
  ASSERT_EQ(areas().GPTargetArea[3].Enemyies.size(), 1u);
  EXPECT_EQ(areas().GPTargetArea[3].Enemyies[0].get(), &object("/Waves"));
  EXPECT_FALSE(object("/Waves").activeSelf());
}

TEST_F(Mission5SceneTest, EveryPlanFeedsEverySpawnPointAndTheWinComesWithinTheSecondWave) {
  WaveManager& sequencer = waves();
  ASSERT_EQ(sequencer.waves.size(), 2u);
  for (const Ref<NPCSpawner>& point : sequencer.NpcSpawners) {
    ASSERT_TRUE(point);
    EXPECT_EQ(point->WaveManager.get(), &sequencer) << point->object().path();
  }
  for (const MultiDimensionalInt& plan : sequencer.waves) {
    const size_t points = sequencer.NpcSpawners.size();
    // The four lists run in parallel, one entry per spawn point, so a list of another length would
    // leave a point without its count, load, delay or type.
    ASSERT_EQ(plan.NpcCounts.size(), points);
    ASSERT_EQ(plan.NpcLoads.size(), points);
    ASSERT_EQ(plan.NpcDelay.size(), points);
    ASSERT_EQ(plan.NpcTypes.size(), points);
    for (const Ref<SceneObject>& type : plan.NpcTypes) {
      ASSERT_TRUE(type);
      EXPECT_NE(type->component<AI>(), nullptr);
    }
  }
  // Three areas of four guards, as the first test of this scene checks.
  const int areaGuards = 12;
  const int first = planned(sequencer.waves[0]);
  const int second = planned(sequencer.waves[1]);
  // With 24 kills asked for and 12 area guards, the first wave must plan at most 11 soldiers and
  // both waves together at least 12. Otherwise the win would come too early or could not be
  // reached.
  EXPECT_LT(areaGuards + first, PlayerPref::TotalEnemy);
  EXPECT_GE(areaGuards + first + second, PlayerPref::TotalEnemy);
}

TEST_F(Mission5SceneTest, EveryGuardAndEverySpawnedSoldierStandsOnTheWalkableGround) {
  // The areas and the waves are switched on all at once, as they would come out in turn.
  LogCapture log;
  // Starts at 1 because area 0 is already active from loading.
  for (size_t i = 1; i < 3; ++i) {
    for (const Ref<SceneObject>& guard : areas().GPTargetArea[i].Enemyies) {
      guard->setActive(true);
    }
  }
  object("/Waves").setActive(true);
  runSeconds(waves().warmupTime + 2);
  int made = 0;
  for (const Ref<NPCSpawner>& point : waves().NpcSpawners) {
    made += point->spawnedNpcAmt;
  }
  // Two seconds after the warm-up the total made equals the number of spawn points, one soldier
  // for each on average.
  EXPECT_EQ(made, static_cast<int>(waves().NpcSpawners.size()));
  for (const LogLine& line : log.lines()) {
    EXPECT_LT(line.level, LogLevel::Warning) << line.text;
  }
}

}  // namespace
}  // namespace rl::test
