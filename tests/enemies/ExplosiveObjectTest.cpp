/*
 * Sets off explosive barrels and grenades in small scenes built from text and checks what the
 * blast does to objects, the player and soldiers. A charge goes off about 0.2 s after being
 * triggered; damage falls in a straight line from 200 at the centre to 0 at 7 m, and that formula
 * supplies most of the expected numbers. Targets are usually given 1000 hit points so that they
 * survive and their loss can be read. A barrel is removed afterwards, while a grenade returns to
 * its pool and has to be whole again when thrown anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/CharacterDamageFixture.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/GrenadeObject.h"
#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/Renderer.h"
#include "player/FPSPlayer.h"

namespace rl::test {
namespace {

/// A yard of explosive barrels on open ground (no floor: nothing but what a case places).
class ExplosiveObjectTest : public MissionFixture {
 protected:
  /// A barrel at x (1 m up) with the defaults unless `fields` says otherwise.
  static std::string barrel(const std::string& name, float x, const std::string& fields = "",
                            float z = 0) {
    // The caller's fields are pasted between the braces as they are, so they must be JSON members
    // joined by commas, or nothing. There is no RigidBody, so blasts do not move a barrel and the
    // distances chosen by a test hold throughout. The renderer is needed by meshShown.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 1, " +
           std::to_string(z) + R"(], "components": [
        {"type": "MeshFilter", "fields": {"primitive": "box", "size": [0.5, 0.5, 0.5]}},
        {"type": "MeshRenderer"},
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
        {"type": "ExplosiveObject", "fields": {)" +
           fields + R"(}},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "explosion"}}]})";
  }

  void loadYard(const std::string& objects) {
    // The caller's objects follow a comma, so at least one must be given.
    const std::string scene = R"({"objects": [
      {"name": "Effects", "components": [{"type": "WeaponEffects"}]}, )" +
                              objects + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    engine.frame();
  }

  ExplosiveObject& explosive(const std::string& path) {
    return *object(path).component<ExplosiveObject>();
  }
  // A blast hides the mesh, which makes this the visible sign that a barrel has gone off.
  bool meshShown(const std::string& path) { return object(path).component<Renderer>()->enabled(); }
};

TEST_F(ExplosiveObjectTest, TheBlastFallsOffWithDistanceAndStopsAtWalls) {
  struct Case {
    const char* what;
    float distance;
    bool wall;
    float damage;
    bool pushed;
  };
  // With 200 at the centre and a radius of 7, 3.5 m gives 200 × (1 − 0.5) = 100 and 1.75 m gives
  // 150. At 7 m nothing is left, neither damage nor push. The wall case repeats the first
  // distance, so only the wall can explain the difference.
  const Case cases[] = {
      {"at half the radius", 3.5f, false, 100, true},
      {"at a quarter of the radius", 1.75f, false, 150, true},
      {"at the radius", 7, false, 0, false},
      {"behind a wall", 3.5f, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Begins with a comma because it is appended after the crate. The wall stands at x = 1,
    // between the barrel at 0 and the crate.
    const std::string wall = R"(, {"name": "Wall", "position": [1, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.2, 3, 3]}}]})";
    // The crate has a body to be pushed but no gravity, so any speed it shows comes from the
    // blast. It is an explosive itself, which gives it hit points to lose.
    loadYard(barrel("Barrel", 0) + ", " + R"({"name": "Crate", "position": [)" +
             std::to_string(c.distance) +
             R"(, 1, 0], "components": [
               {"type": "RigidBody", "fields": {"useGravity": false}},
               {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
               {"type": "ExplosiveObject", "fields": {"hitPoints": 1000}}]})" +
             (c.wall ? wall : ""));
    explosive("/Barrel").ApplyDamage(100);
    // Long enough for the delay of about 0.2 s to pass and the push to show.
    runSeconds(0.5f);
    EXPECT_FALSE(meshShown("/Barrel"));
    EXPECT_NEAR(explosive("/Crate").hitPoints, 1000 - c.damage, 0.01f);
    const float speed = glm::length(object("/Crate").component<RigidBody>()->velocity);
    EXPECT_EQ(speed > 0.1f, c.pushed) << speed;
  }
}

TEST_F(ExplosiveObjectTest, BarrelsSetEachOtherOffOneDelayApart) {
  // 3 m apart: 200 × (1 − 3/7) ≈ 114 reaches each next barrel, more than its 100.
  // A sturdy crate stands within reach of all three, clear of the lines between them.
  loadYard(barrel("A", 0) + ", " + barrel("B", 3) + ", " + barrel("C", 6) + ", " +
           barrel("Crate", 1.5f, R"("hitPoints": 1000)", 2));
  // All three times are measured from the moment the first barrel is hit.
  const double lit = engine.time().time;
  explosive("/A").ApplyDamage(100);
  // -1 marks a barrel that has not gone off, so only the first frame with its mesh hidden is
  // recorded.
  double blastAt[3] = {-1, -1, -1};
  const char* names[] = {"/A", "/B", "/C"};
  for (int frame = 0; frame < 60; ++frame) {
    engine.frame();
    for (int i = 0; i < 3; ++i) {
      if (blastAt[i] < 0 && !meshShown(names[i])) {
        blastAt[i] = engine.time().time - lit;
      }
    }
  }
  // The allowed error grows along the chain, because each barrel starts its own delay only when
  // the one before it has blown up. C is 6 m from A and loses only about 29 to that first blast,
  // so it waits for B's.
  EXPECT_NEAR(blastAt[0], 0.2, 0.02);
  EXPECT_NEAR(blastAt[1], 0.4, 0.04);
  EXPECT_NEAR(blastAt[2], 0.6, 0.06);
  // Each of the three blasts reaches the crate once, by its own distance.
  const Vec3 crate = object("/Crate").transform().position();
  // A and B are both 2.5 m from the crate and take about 128.6 each; C is about 4.9 m away and
  // takes about 59.3. Some 684 of the 1000 are left, and a blast counted twice or missed would
  // show clearly.
  float expected = 1000;
  for (const Vec3 blast : {Vec3{0, 1, 0}, Vec3{3, 1, 0}, Vec3{6, 1, 0}}) {
    expected -= 200 * (1 - glm::length(crate - blast) / 7);
  }
  EXPECT_NEAR(explosive("/Crate").hitPoints, expected, 0.01f);
  EXPECT_FALSE(explosive("/Crate").detonated);
}

TEST_F(ExplosiveObjectTest, ABlastReachingThePlayerEndsTheArmourAndHurts) {
  // The barrel stands 3.5 m from the player, half the radius, so the blast deals 100.
  loadYard(barrel("Barrel", 3.5f) + R"(, {"name": "FPS Player", "layer": 11, "position": [0, 1, 0],
      "components": [{"type": "FPSPlayer"},
                     {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]})");
  FPSPlayer& player = *object("/FPS Player").component<FPSPlayer>();
  const float before = player.hitPoints;
  PlayerPref::IsPickArmor = true;
  PlayerPref::IsStartArmor = false;
  // Calls the explosion itself instead of wearing down the barrel's hit points first.
  explosive("/Barrel").ExplosionBarral();
  runSeconds(0.5f);
  EXPECT_FALSE(PlayerPref::IsPickArmor);
  // The full 100 is lost, so the armour that ends here absorbs none of it.
  EXPECT_NEAR(player.hitPoints, before - 100, 0.01f);
}

TEST_F(ExplosiveObjectTest, ALevelBarrelIsRemovedOnceItsSoundHasEnded) {
  loadYard(barrel("Barrel", 0));
  explosive("/Barrel").ApplyDamage(150);
  runSeconds(0.5f);
  // The object has to outlast its blast because it carries the sound. It is already hidden and no
  // longer solid, and it disappears in the seconds that follow.
  ASSERT_NE(engine.find("/Barrel"), nullptr);
  EXPECT_FALSE(object("/Barrel").component<BoxCollider>()->enabled()) << "nothing solid left";
  runSeconds(5);
  EXPECT_EQ(engine.find("/Barrel"), nullptr);
}

/// The mission's object pool, whose entry 4 is the thrown grenade, over a floor.
class ThrownGrenadeTest : public ExplosiveObjectTest {
 protected:
  // Replaces the yard with the pool and a floor for the grenades to lie on.
  void SetUp() override {
    loadYard(R"({"name": "ObjectPool", "template": "ObjectPool"},
        {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40]}}]})");
  }
  VellObjectPool& pool() { return *VellObjectPool::instance(engine); }
  // The fuse is set after the copy has left the pool and before a frame runs, so it overrides
  // whatever the copy carried from an earlier throw.
  SceneObject& throwGrenade(float fuse) {
    SceneObject* grenade = pool().SpawnPooledObjs(4, Vec3{0, 0.2f, 0}, kIdentity);
    EXPECT_NE(grenade, nullptr);
    grenade->component<GrenadeObject>()->fuseTimeAmt = fuse;
    return *grenade;
  }
};

TEST_F(ThrownGrenadeTest, AGrenadeGoesOffOnceAfterItsFuseAndGoesBackToThePool) {
  LogCapture log;
  SceneObject& grenade = throwGrenade(1.0f);
  ExplosiveObject& charge = *grenade.component<ExplosiveObject>();
  EXPECT_EQ(charge.objectPoolIndex, 4);
  // At 0.9 s the fuse of 1 s is still burning. By 1.3 s both the fuse and the 0.2 s delay are
  // over.
  runSeconds(0.9f);
  EXPECT_FALSE(charge.detonated);
  EXPECT_EQ(log.count("Explosion at"), 0);
  runSeconds(0.4f);  // the fuse, then the blast's delay
  EXPECT_TRUE(charge.detonated);
  EXPECT_EQ(log.count("Explosion at"), 1);
  EXPECT_FALSE(grenade.componentInChildren<Renderer>()->enabled());
  EXPECT_TRUE(grenade.component<AudioSource>()->isPlaying());

  runSeconds(5);
  EXPECT_EQ(log.count("Explosion at"), 1) << "once";
  EXPECT_FALSE(grenade.activeSelf());
  // The pool keeps the copy as its child and does not destroy it, which is why the references
  // taken at the throw can still be used here.
  EXPECT_EQ(grenade.parent(), &pool().object());
  EXPECT_FALSE(charge.detonated);
  EXPECT_EQ(charge.hitPoints, charge.initialHitPoints);
  // The search must include inactive objects, since the returned grenade is switched off.
  EXPECT_TRUE(grenade.componentInChildren<Renderer>(true)->enabled());
}

TEST_F(ThrownGrenadeTest, ACopyTakenAgainMidBlastComesBackWhole) {
  SceneObject& grenade = throwGrenade(0.1f);
  // Fuse and delay take 0.3 s together, so the copy has gone off but is not yet back in the pool
  // when it is needed again.
  runSeconds(0.5f);
  ASSERT_TRUE(grenade.component<ExplosiveObject>()->detonated);
  // The ring of four hands this copy out again on the fifth throw.
  for (int i = 0; i < 4; ++i) {
    // The long fuse keeps these four from going off by themselves while the reused copy is
    // examined.
    throwGrenade(10);
  }
  ExplosiveObject& charge = *grenade.component<ExplosiveObject>();
  EXPECT_TRUE(grenade.activeSelf());
  EXPECT_FALSE(charge.detonated);
  EXPECT_TRUE(grenade.componentInChildren<Renderer>()->enabled());
  // The last throw gave this copy a fuse of 10, so it is shortened again. A blast state left over
  // from the first throw would keep the second from being seen.
  grenade.component<GrenadeObject>()->fuseTimeAmt = 0.1f;
  runSeconds(0.5f);
  EXPECT_TRUE(charge.detonated) << "it goes off again";
}

/// Soldiers of the test template (four bones, each a hit location) on the range's ground,
/// 5 m ahead, and a barrel of 200 at the centre and 7 m of radius beside them.
class SoldierBlastTest : public DamageFixture {
 protected:
  // The barrel follows a comma, so at least one soldier must be given. It shares the soldiers' z
  // of 5, and only its x is chosen by the test.
  void loadWithBarrel(const std::string& soldiers, float barrelX) {
    loadSoldiers(soldiers + R"(, {"name": "Barrel", "position": [)" + std::to_string(barrelX) +
                 R"(, 1, 5], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
        {"type": "ExplosiveObject"},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "explosion"}}]})");
  }
  /// What the barrel's blast deals through the soldier's nearest hit location.
  float nearestBoneDamage(const std::string& soldier) {
    const Vec3 blast = object("/Barrel").transform().position();
    float best = 0;
    for (const LocationDamage* bone :
         object("/" + soldier).componentsInChildren<LocationDamage>()) {
      const float d = glm::length(bone->transform().position() - blast);
      best = std::max(best, 200 * std::clamp(1 - d / 7, 0.0f, 1.0f));
    }
    return best;
  }
};

TEST_F(SoldierBlastTest, ASoldierTakesOneBlastOnceHoweverManyOfItsBonesItReaches) {
  // The barrel at x = 2.5 stands between the two soldiers, at 0 and 6, so one blast reaches both.
  loadWithBarrel(soldier("Guard", 0, R"("hitPoints": 1000)") + ", " +
                     soldier("Other", 6, R"("hitPoints": 1000)"),
                 2.5f);
  const float guardHit = nearestBoneDamage("Guard");
  const float otherHit = nearestBoneDamage("Other");
  // Makes sure that the second soldier really is within reach; otherwise its check below would
  // pass with no damage dealt.
  ASSERT_GT(otherHit, 1);
  object("/Barrel").component<ExplosiveObject>()->ApplyDamage(100);
  runSeconds(0.5f);
  // If every bone reached passed on its own damage, the loss would be a multiple of this and far
  // outside the half point allowed.
  EXPECT_NEAR(damage("Guard").hitPoints, 1000 - guardHit, 0.5f);
  EXPECT_NEAR(damage("Other").hitPoints, 1000 - otherHit, 0.5f);
  EXPECT_EQ(PlayerPref::KillEnemy, 0);
}

TEST_F(SoldierBlastTest, ASoldierKilledByABlastIsThrownAwayFromItAndCountedWithoutAHeadShot) {
  // With 50 hit points the soldier dies from this blast. The barrel is on its +x side, so being
  // thrown away from it means moving towards -x.
  loadWithBarrel(soldier("Guard", 0, R"("hitPoints": 50)"), 2.5f);
  const int heads = stored("HeadShot");
  // Death renames this object but leaves it in the scene, so the reference serves for the whole
  // fall.
  SceneObject& guard = object("/Guard");
  object("/Barrel").component<ExplosiveObject>()->ApplyDamage(100);
  // The bones' sideways momentum: the push away from the barrel on the soldier's right is
  // the only sideways force on the falling body.
  float leastMomentum = 0;
  for (int frame = 0; frame < 24; ++frame) {
    engine.frame();
    float momentum = 0;
    for (const RigidBody* bone : guard.componentsInChildren<RigidBody>()) {
      momentum += bone->mass * bone->velocity.x;
    }
    // Keeps the strongest push seen, as contact with the ground can slow the body later. It starts
    // at 0, so a body that is not pushed fails the check.
    leastMomentum = std::min(leastMomentum, momentum);
  }
  EXPECT_EQ(guard.name(), "Deadbody");
  EXPECT_EQ(PlayerPref::KillEnemy, 1);
  // A blast that reaches the head bone along with the others must not be counted as a head shot.
  EXPECT_EQ(stored("HeadShot"), heads);
  EXPECT_LT(leastMomentum, -5) << "every bone pushed by at least 2.5 along the blast";
}

}  // namespace
}  // namespace rl::test
