/*
 * Checks how a hit on one body part becomes damage to the whole soldier and a kill credited to the
 * right area. Most tests call a part's LocationDamage directly; others go through the gun's
 * HitObject or a barrel's blast to cover the path that leads there. HeadShot and BodyHit are
 * stored counters, so tests read them first and compare the difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "enemies/CharacterDamageFixture.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/LocationDamage.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace rl::test {
namespace {

class LocationDamageTest : public DamageFixture {};

// Only the player's hits are doubled on the head: 30 takes 60 and leaves 40, while another
// soldier's 50 takes just 50. Every death raises KillEnemy, but HeadShot and BodyHit rise only for
// the player's direct kills.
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
      {"the player's shot to the head counts double", "Hips/Chest/Head", true, false, 30, 40, 0, 0},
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
    // Read before another frame runs, while the soldier just killed is still in the scene.
    CharacterDamage& guard = *engine.findComponent<CharacterDamage>();
    EXPECT_FLOAT_EQ(guard.hitPoints, c.hitPointsLeft);
    EXPECT_EQ(PlayerPref::KillEnemy, c.hitPointsLeft > 0 ? 0 : 1);
    EXPECT_EQ(stored("HeadShot") - heads, c.headShots);
    EXPECT_EQ(stored("BodyHit") - bodies, c.bodyHits);
  }
}

// The four pellets deal 240 in all with no frame between them, like one shotgun blast. Those that
// land after the deadly one must add neither a kill nor a body hit.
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
  // Cuts the link from the part to its soldier. The 500 points that follow would kill if they got
  // through, so the full 100 left shows that the hit was dropped.
  head.AIComponent = nullptr;
  LogCapture log;
  head.ApplyDamage(500, Vec3(0, 0, 1), Vec3(0), nullptr, true, false);
  EXPECT_EQ(log.count("<color=red>LocationDamage:</color> NPC body part hit without reference to "
                      "its main AI script component, please set reference in inspector."),
            1);
  EXPECT_FLOAT_EQ(damage("Guard").hitPoints, 100);
}

// The part that is touched decides: it ignores the contact only if its own soldier lives and the
// other is dead.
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
    // An enabled brain stands for a living soldier and a disabled one for a dead soldier, so no
    // one has to be killed here.
    brain("Guard").setEnabled(c.livingBrain);
    brain("Other").setEnabled(!c.otherDead);
    Collider& mine = *object("/Guard/Hips/LeftLeg").component<Collider>();
    Collider& theirs = *object("/Other/Hips/Chest").component<Collider>();
    // The contact is built by hand and passed straight to the handler, as the soldiers are placed
    // 3 m apart and do not meet by themselves.
    Collision contact;
    contact.collider = &theirs;
    contact.thisCollider = &mine;
    location("Guard/Hips/LeftLeg").onCollisionEnter(contact);
    EXPECT_EQ(engine.service<Physics>()->collisionIgnored(mine, theirs), c.ignored);
  }
}

TEST_F(LocationDamageTest, ThePlayersShotReachesTheHeadItMeets) {
  loadSoldiers(soldier("Guard", 0), R"("damage": 30)");
  const int heads = stored("HeadShot");
  // The shot's ray from the eye, straight ahead, as the gun casts it.
  const auto shoot = [&] {
    // The mask lets the ray meet layer 13 alone, and triggers are left out. The ASSERTs below
    // return from the lambda only, not from the test.
    const std::optional<RaycastHit> hit = engine.service<Physics>()->raycast(
        Vec3(0, 1.6f, 0), Vec3(0, 0, 1), 20, 1u << 13, QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    ASSERT_EQ(hit->collider->object().name(), "Head");
    gun().HitObject(*hit, Vec3(0, 0, 1), false);
  };
  shoot();
  CharacterDamage& guard = *engine.findComponent<CharacterDamage>();
  // Two doubled shots must use up 100 hit points, which needs more than 25 a shot. At 30 the first
  // leaves 40 and the second would take 60, yet health stops at 0.
  ASSERT_GT(gun().damageAmt, 25);
  EXPECT_FLOAT_EQ(guard.hitPoints, 100 - 2 * gun().damageAmt) << "doubled on the head";
  EXPECT_EQ(stored("HeadShot") - heads, 0);
  shoot();
  EXPECT_FLOAT_EQ(guard.hitPoints, 0);
  EXPECT_EQ(PlayerPref::KillEnemy, 1);
  EXPECT_EQ(stored("HeadShot") - heads, 1);
  // The frame lets the fallen body take the soldier's place, so that its head can be found under
  // /Deadbody.
  engine.frame();
  gun().HitObject(RaycastHit{.collider = object("/Deadbody/Hips/Chest/Head").component<Collider>()},
                  Vec3(0, 0, 1), false);
  EXPECT_EQ(stored("HeadShot") - heads, 1) << "the fallen body takes no more hits";
}

// The blast reaches the soldier through its body parts, yet the kill must count only in the
// general total. The 1000 points go to the barrel merely to set it off.
TEST_F(LocationDamageTest, ABlastKillsWithoutAHeadShot) {
  loadSoldiers(soldier("Guard", 0) + R"(, {"name": "Barrel", "position": [1.5, 1.2, 5],
      "components": [
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
        {"type": "ExplosiveObject", "fields": {"explosionDamage": 400, "radius": 6}},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "explosion"}}]})");
  const int heads = stored("HeadShot");
  const int bodies = stored("BodyHit");
  object("/Barrel").component<ExplosiveObject>()->ApplyDamage(1000);
  runSeconds(0.5f);
  EXPECT_LE(engine.findComponent<CharacterDamage>()->hitPoints, 0);
  EXPECT_EQ(PlayerPref::KillEnemy, 1);
  EXPECT_EQ(stored("HeadShot") - heads, 0);
  EXPECT_EQ(stored("BodyHit") - bodies, 0);
}

}  // namespace
}  // namespace rl::test
