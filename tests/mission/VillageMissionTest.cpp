/*
 * These tests load the fourth mission from its own data and check that its parts fit together,
 * with hardly any play. One compares the hostage's guard count with the soldiers linked to it, the
 * other adds up the enemies and checks each attacker's vest. Both ask the navigation for a path,
 * so a change to the level that cuts a route fails here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "mission/Hostage.h"
#include "mission/MissionFixture.h"
#include "mission/Suicide.h"
#include "platform/nav/Navigation.h"

namespace rl::test {
namespace {

/// Mission 4 as shipped: what must hold together for the village to be won at all.
class VillageMissionTest : public MissionFixture {
 protected:
  VillageMissionTest() {
    // Mission number and enemy total are set before the load, so that the scene starts with them
    // in place.
    PlayerPref::MissionNo = 4;
    PlayerPref::TotalEnemy = 18;
    loadMission("Mission4");
  }

  bool walkable(const Vec3& from, const Vec3& to) {
    // The corners are needed for the call but thrown away, as only whether a path exists matters
    // here.
    std::vector<Vec3> corners;
    return engine.service<Navigation>()->findPath(from, to, corners);
  }
};

TEST_F(VillageMissionTest, TheHostageWaitsForExactlyItsGuardsAndCanWalkToSafety) {
  SceneObject& held = object("/Hostage");
  const Hostage& hostage = *held.component<Hostage>();
  int guards = 0;
  for (const CharacterDamage* soldier : object("/Guards").componentsInChildren<CharacterDamage>()) {
    // Compares object identity, so a soldier linked to no hostage or to another object is not
    // counted.
    guards += soldier->Hostage.get() == &held ? 1 : 0;
  }
  EXPECT_EQ(guards, hostage.RescueAfterKillEnemies) << "the last guard's death must free it";
  ASSERT_NE(hostage.Target.get(), nullptr);
  EXPECT_TRUE(walkable(held.transform().position(), hostage.Target->transform().position()));
}

TEST_F(VillageMissionTest, EighteenEnemiesAndEachAttackerWearsHisOwnVestAndCanReachTheStart) {
  const int soldiers = static_cast<int>(object("/Guards").componentsInChildren<AI>().size());
  const std::vector<Suicide*> attackers = object("/Suiciders").componentsInChildren<Suicide>();
  EXPECT_EQ(soldiers + static_cast<int>(attackers.size()), 18) << "the kills the mission asks for";
  // The ground under the player at the start, on the knoll.
  const Vec3 start = object("/PlayerBody").transform().position();
  for (const Suicide* attacker : attackers) {
    SCOPED_TRACE(attacker->object().path());
    ASSERT_NE(attacker->exp_obj.get(), nullptr);
    // A vest that hangs under another attacker would go off in the wrong place, so the link must
    // lead to a descendant of this very attacker.
    EXPECT_TRUE(attacker->exp_obj->transform().isChildOf(attacker->transform()));
    EXPECT_TRUE(walkable(attacker->transform().position(), start));
  }
}

}  // namespace
}  // namespace rl::test
