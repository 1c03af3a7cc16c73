#include <gtest/gtest.h>

#include <string>

#include "enemies/CharacterDamageFixture.h"
#include "enemies/LocationDamage.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace rl::test {
namespace {

class LocationDamageTest : public DamageFixture {};

TEST_F(LocationDamageTest, ThePlayersKillingHitCountsUnderItsArea) {
  struct Case {
    const char* what;
    const char* part;
    bool isPlayer;
    bool isExplosion;
    float damage;
    float hitPointsLeft;
    int headShots;
    int bodyHits;
  };
  const Case cases[] = {
      {"the player's shot to the head counts double", "Hips/Chest/Head", true, false, 30, 40, 0,
       0},
      {"the player's kill on the head", "Hips/Chest/Head", true, false, 50, 0, 1, 0},
      {"the player's kill on the chest", "Hips/Chest", true, false, 100, 0, 0, 1},
      {"another soldier's shot to the head", "Hips/Chest/Head", false, false, 50, 50, 0, 0},
      {"another soldier's kill on the head", "Hips/Chest/Head", false, false, 100, 0, 0, 0},
      {"a blast's kill", "Hips/Chest/Head", false, true, 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0));
    const int heads = stored("HeadShot");
    const int bodies = stored("BodyHit");
    PlayerPref::KillEnemy = 0;
    location("Guard/" + std::string(c.part))
        .ApplyDamage(c.damage, Vec3(0, 0, 1), Vec3(0, 1.6f, 0), &gun().transform(), c.isPlayer,
                     c.isExplosion);
    CharacterDamage& guard = *engine.findComponent<CharacterDamage>();
    EXPECT_FLOAT_EQ(guard.hitPoints, c.hitPointsLeft);
    EXPECT_EQ(PlayerPref::KillEnemy, c.hitPointsLeft > 0 ? 0 : 1);
    EXPECT_EQ(stored("HeadShot") - heads, c.headShots);
    EXPECT_EQ(stored("BodyHit") - bodies, c.bodyHits);
  }
}

TEST_F(LocationDamageTest, HitsOnABodyLeftLyingCountNoMoreKills) {
  loadSoldiers(soldier("Guard", 0, R"("deadReplacement": "")", "DamageSoldierOneBody"));
  const int bodies = stored("BodyHit");
  LocationDamage& hips = location("Guard/Hips");
  for (int pellet = 0; pellet < 4; ++pellet) {
    hips.ApplyDamage(60, Vec3(0, 0, 1), Vec3(0, 1.6f, 0), &gun().transform(), true, false);
  }
  EXPECT_EQ(PlayerPref::KillEnemy, 1);
  EXPECT_EQ(stored("BodyHit") - bodies, 1);
}

TEST_F(LocationDamageTest, APartWithoutItsSoldierSaysSoAndTakesNothing) {
  loadSoldiers(soldier("Guard", 0));
  LocationDamage& head = location("Guard/Hips/Chest/Head");
  head.AIComponent = nullptr;
  LogCapture log;
  head.ApplyDamage(500, Vec3(0, 0, 1), Vec3(0), nullptr, true, false);
  EXPECT_EQ(log.count("<color=red>LocationDamage:</color> NPC body part hit without reference to "
                      "its main AI script component, please set reference in inspector."),
            1);
  EXPECT_FLOAT_EQ(damage("Guard").hitPoints, 100);
}

TEST_F(LocationDamageTest, TheLivingWalkThroughCorpses) {
  struct Case {
    const char* what;
    bool livingBrain;
    bool otherDead;
    bool ignored;
  };
  const Case cases[] = {
      {"a living soldier touching a dead one", true, true, true},
      {"two living soldiers", true, false, false},
      {"a dead soldier touching a dead one", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0) + ", " + soldier("Other", 3));
    brain("Guard").setEnabled(c.livingBrain);
    brain("Other").setEnabled(!c.otherDead);
    Collider& mine = *object("/Guard/Hips/LeftLeg").component<Collider>();
    Collider& theirs = *object("/Other/Hips/Chest").component<Collider>();
    Collision contact;
    contact.collider = &theirs;
    contact.thisCollider = &mine;
    location("Guard/Hips/LeftLeg").onCollisionEnter(contact);
    EXPECT_EQ(engine.service<Physics>()->collisionIgnored(mine, theirs), c.ignored);
  }
}

}  // namespace
}  // namespace rl::test
