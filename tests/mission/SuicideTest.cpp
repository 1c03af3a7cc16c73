/*
 * These tests load a small yard holding one armed runner and a soldier beside him, run the clock,
 * and check what the blast does to the player, the kill count and the mission. The runner's start
 * distance and chase distance decide each scenario: he runs in, he waits, or he is shot where he
 * stands. Each load must come before any lookup, because the helpers find the runner and the
 * player in the current scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/CharacterDamage.h"
#include "enemies/ExplosiveObject.h"
#include "mission/ObjectiveYardFixture.h"
#include "mission/Suicide.h"
#include "player/FPSPlayer.h"
#include "player/HitReceivers.h"

namespace rl::test {
namespace {

/// A suicide attacker `z` metres ahead of the player with a vest of radius 5 that deals 200
/// at its centre, and a soldier a metre beside him.
class SuicideTest : public ObjectiveYardFixture {
 protected:
  void loadAttacker(float z, float chaseDistance) {
    loadYard(R"({"name": "Suicider", "layer": 23, "position": [0, 0, )" + std::to_string(z) +
                 R"(], "components": [
          {"type": "NavAgent", "fields": {"speed": 5, "acceleration": 30}},
          {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8,
                                                 "center": [0, 0.9, 0]}},
          {"type": "Suicide", "fields": {"exp_obj": "/Suicider/Vest", "chaseDistance": )" +
                 std::to_string(chaseDistance) + R"(, "noticeDistance": 30,
                                         "attackDistance": 3}}],
         "children": [{"name": "Vest", "position": [0, 1.2, 0], "components": [
          {"type": "ExplosiveObject", "fields": {"hitPoints": 1, "explosionDamage": 200,
                                                 "radius": 5, "blastMask": 10241}}]}]}, )" +
                 soldier("Bystander", 1, z),
             10, false);
  }

  // Looked up by path on each call, so it stays right when a test loads the yard again. A yard
  // must be loaded first, as the result is dereferenced unchecked.
  Suicide& attacker() { return *object("/Suicider").component<Suicide>(); }
  float health() { return player().hitPoints; }
};

TEST_F(SuicideTest, HeRunsAtThePlayerWarnsOnceAndKillsWithinThreeMetres) {
  // At 25 m he is inside both the chase distance of 40 and the notice distance of 30, so he sets
  // off and the warning shows from the start.
  loadAttacker(25, 40);
  runSeconds(0.5f);
  EXPECT_TRUE(slidIn("TextExtraWarning")) << "within 30 m the warning shows";
  runSeconds(3.5f);
  EXPECT_FALSE(slidIn("TextExtraWarning")) << "shown once, gone after its delay";

  // Seven seconds have run in all by the end of this step. At 5 m/s the 22 m from his start to the
  // attack distance of 3 need about 4.4 s plus the time to pick up speed.
  runSeconds(3);
  EXPECT_LE(health(), 0) << "reached the player";
  EXPECT_FALSE(object("/Suicider").activeSelf());
  EXPECT_EQ(PlayerPref::KillEnemy, 0) << "his own blast is no kill for the player";
  runSeconds(1.1f);
  EXPECT_TRUE(lost());
}

TEST_F(SuicideTest, StandingFarOffHeWaits) {
  // The chase distance of 10 is short of the 25 m between them. Had he run, four seconds would
  // have brought him up to 20 m closer, far under the 24 m checked below.
  loadAttacker(25, 10);
  runSeconds(4);
  EXPECT_GT(attacker().playerDistance, 24.0f);
  EXPECT_GT(health(), 99.0f);
}

TEST_F(SuicideTest, ShotHisVestGoesOffWhereHeStandsAndCountsAsAKill) {
  struct Case {
    const char* what;
    float z;
    bool playerHurt;
  };
  const Case cases[] = {
      {"shot from 20 m the player is out of the blast", 20, false},
      {"shot from 4 m the blast reaches the player", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A chase distance of 0 keeps him where he was put, so the case's distance is also the
    // distance of the blast. Loading must also bring back the runner, the soldier and a kill count
    // of zero, since the second case again expects exactly one kill.
    loadAttacker(c.z, 0);
    runSeconds(0.5f);
    EXPECT_TRUE(hitReceivers().suicide(object("/Suicider")));
    EXPECT_FALSE(object("/Suicider").activeSelf());
    EXPECT_FALSE(hitReceivers().suicide(object("/Suicider"))) << "he goes off once";
    // Only the runner counts at this point. The soldier's death is checked after the next half
    // second, which takes the count to two.
    EXPECT_EQ(PlayerPref::KillEnemy, 1);
    EXPECT_EQ(text("TxtKill"), "1/10");

    runSeconds(0.5f);
    EXPECT_EQ(health() < 100, c.playerHurt) << health();
    EXPECT_GT(health(), 0) << "a blast is not the sure death of being reached";
    EXPECT_EQ(engine.find("/Bystander"), nullptr) << "the soldier beside him is caught";
    EXPECT_NE(engine.find("/Deadbody"), nullptr);
    EXPECT_EQ(PlayerPref::KillEnemy, 2);
    EXPECT_FALSE(lost());
  }
}

}  // namespace
}  // namespace rl::test
