/*
 * Loads the third mission through the shared fixture and inspects the live scene after two frames,
 * not its data on disk. The mission number and enemy count are written to shared preferences
 * before the load, and guards, computers and mines are then checked in turn at the same moment,
 * since no further frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/MineExplosion.h"
#include "mission/ComputerDestroy.h"
#include "mission/MissionFixture.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/nav/NavAgent.h"

namespace rl::test {
namespace {

using Mission3SceneTest = MissionFixture;

// The factory: its guards on the walkable ground and away from the start, its computers
// wired and as many as the extra task asks for, its mines settled on the ground.
TEST_F(Mission3SceneTest, GuardsComputersAndMinesAreWhereTheMissionNeedsThem) {
  PlayerPref::MissionNo = 3;
  PlayerPref::TotalEnemy = 16;
  loadMission("Mission3");
  engine.runFrames(2);
  const Vec3 start = object("/FPS Player").transform().position();

  int guards = 0;
  for (Transform* each : object("/Guards").transform().children()) {
    SCOPED_TRACE(each->object().name());
    ++guards;
    const NavAgent* legs = each->object().component<NavAgent>();
    ASSERT_NE(legs, nullptr);
    EXPECT_TRUE(legs->isOnNavMesh());
    EXPECT_GT(glm::length(each->position() - start), 25);
  }
  // 16 is the TotalEnemy set above; more guards are accepted, fewer are not.
  EXPECT_GE(guards, 16);

  const std::vector<ComputerDestroy*> computers = engine.findComponents<ComputerDestroy>();
  EXPECT_EQ(static_cast<int>(computers.size()), manager().GPMissionInfo.TotalExtraItemPick);
  EXPECT_TRUE(manager().GPMissionInfo.IsExtraItemPick);
  for (const ComputerDestroy* computer : computers) {
    SCOPED_TRACE(computer->object().path());
    EXPECT_EQ(computer->object().layer(), 13);
    // A null here stops the test, since MMIcon is dereferenced right after.
    ASSERT_NE(computer->lcd.get(), nullptr);
    ASSERT_NE(computer->MMIcon.get(), nullptr);
    EXPECT_TRUE(computer->MMIcon->visible());
  }

  int mines = 0;
  for (MineExplosion* mine : engine.findComponents<MineExplosion>()) {
    // Components marked as radius colliders are neither checked nor counted, so the final check
    // needs at least one mine of the other kind.
    if (mine->isRadiusCollider) {
      continue;
    }
    SCOPED_TRACE(mine->object().path());
    ++mines;
    EXPECT_NE(mine->hitInit.collider, nullptr) << "settled on the ground";
    EXPECT_GT(mine->radius, 0);
    EXPECT_LT(mine->transform().position().y, 0.1f);
  }
  EXPECT_GT(mines, 0);
}

}  // namespace
}  // namespace rl::test
