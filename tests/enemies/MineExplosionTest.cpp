/*
 * Checks a mine's life from settling on the ground to its blast, first against crates, barrels and
 * the player, then against soldiers. A mine is a pair of MineExplosion components: one on the
 * body, which takes shots and explodes, and one on a child with the trigger sphere, which notices
 * who steps near. Tests set it off by a shot, a step or another blast, let its delay run out and
 * read the damage from the victims' hit points. Explosions are counted by their log lines and
 * beeps by the pooled audio sources.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/CharacterDamageFixture.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/MineExplosion.h"
#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "player/FPSPlayer.h"
#include "player/HitReceivers.h"

namespace rl::test {
namespace {

std::string at(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

/// A flat yard with the object pool (for the mines' sounds) and the weapon effects (which
/// log each explosion drawn).
class MineExplosionTest : public MissionFixture {
 protected:
  /// A mine whose trigger sphere has radius 2 (the blast reaches 3 m), placed `height`
  /// above the floor.
  static std::string mine(const std::string& name, float x, float z = 0, float height = 0.5f,
                          const std::string& fields = "") {
    // The floor's top is at y 0.1, which is added to the height. Extra fields are appended after
    // explosionFX, so they must begin with a comma.
    return R"({"name": ")" + name + R"(", "position": )" + at(x, 0.1f + height, z) +
           R"(, "components": [
        {"type": "MeshFilter", "fields": {"primitive": "cylinder", "size": [0.3, 0.1, 0.3]}},
        {"type": "MeshRenderer"},
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.1, 0.3]}},
        {"type": "MineExplosion", "fields": {"beepFx": "beep", "explosionFX": "explosion")" +
           fields + R"(}}],
      "children": [{"name": "Trigger", "layer": 22, "components": [
        {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
        {"type": "MineExplosion", "fields": {"isRadiusCollider": true}}]}]})";
  }
  /// A sturdy crate that only counts the damage it takes.
  static std::string crate(const std::string& name, float x, float z = 0) {
    // With 10000 hit points the crate outlasts every blast here and never explodes itself. The
    // function taken subtracts from the same number, so the two must be changed together.
    return R"({"name": ")" + name + R"(", "position": )" + at(x, 0.5f, z) +
           R"(, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}},
        {"type": "ExplosiveObject", "fields": {"hitPoints": 10000}}]})";
  }
  // A barrel has only 40 hit points, so a single mine blast of 200 is more than enough to set it
  // off.
  static std::string barrel(const std::string& name, float x, float z = 0) {
    return R"({"name": ")" + name + R"(", "position": )" + at(x, 0.6f, z) +
           R"(, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.8, 0.5]}},
        {"type": "ExplosiveObject", "fields": {"hitPoints": 40}}]})";
  }

  void loadYard(const std::string& objects) {
    const std::string scene = R"({"objects": [
      {"name": "ObjectPool", "template": "ObjectPool"},
      {"name": "Effects", "components": [{"type": "WeaponEffects"}]},
      {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [60, 0.2, 60]}}]}, )" +
                              objects + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    // After this frame the mines have settled and know their trigger's radius, so a test may check
    // both at once.
    engine.frame();
  }

  MineExplosion& body(const std::string& path) { return *object(path).component<MineExplosion>(); }
  float taken(const std::string& path) {
    return 10000 - object(path).component<ExplosiveObject>()->hitPoints;
  }
  /// Pooled sound objects playing the named clip.
  int playing(const std::string& clip) {
    int count = 0;
    for (AudioSource* source : object("/ObjectPool").componentsInChildren<AudioSource>()) {
      // A source with no clip counts as silent; the check also keeps the name from being read
      // through a null clip.
      count += source->isPlaying() && source->clip && source->clip->name == clip ? 1 : 0;
    }
    return count;
  }
};

TEST_F(MineExplosionTest, AMineSettlesOnTheGroundBelowIt) {
  // A ramp tilted 20° about z, its top surface 1 m up at its middle.
  loadYard(R"({"name": "Ramp", "position": [0, 0.9, 0], "rotation": [0, 0, 20],
      "components": [{"type": "BoxCollider", "fields": {"size": [8, 0.2, 8]}}]}, )" +
           mine("OnRamp", 0, 0, 1.5f) + ", " + mine("Floating", 10, 0, 3.0f));
  // The mine starts at y 1.6, about 0.6 m above the ramp, so it is close enough to settle.
  const Transform& onRamp = object("/OnRamp").transform();
  // The angle between the mine's up axis and the vertical equals the ramp's tilt, so the mine has
  // turned to lie flat on the slope.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(onRamp.up(), Vec3(0, 1, 0)))), 20, 0.5f);
  EXPECT_NEAR(onRamp.position().y, 1, 0.05f) << "moved down onto the ramp";
  EXPECT_NEAR(body("/OnRamp").radius, 2, 1e-4f);
  // Nothing within 2 m below: it stays as placed.
  const Vec3 floating = object("/Floating").transform().position();
  // Placed at 0.1 + 3 = 3.1 and well beside the ramp, it has the floor 3 m below it, out of reach.
  EXPECT_NEAR(floating.y, 3.1f, 1e-4f);
  EXPECT_NEAR(glm::dot(object("/Floating").transform().up(), Vec3(0, 1, 0)), 1, 1e-5f);
}

// The blast reaches 1.5 × 2 = 3 m. Edge at 2.8 m takes as much as Near at 1 m, while the nearest
// face of Beyond is 3.1 m away. Hidden is only 2 m off, so the wall alone saves it.
TEST_F(MineExplosionTest, AShotMineDealsItsFullDamageInSightWithinOneAndAHalfRadii) {
  // A wall stands between the mine and the crate on the far side.
  loadYard(mine("Mine", 0) + ", " + crate("Near", 1) + ", " + crate("Edge", 0, 2.8f) + ", " +
           crate("Beyond", 3.3f) + ", " + crate("Hidden", -2) + R"(,
      {"name": "Wall", "position": [-1, 0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.1, 2, 2]}}]})");
  LogCapture log;
  // The receiver reports whether it found a mine to hit. A shot sets detonated and leaves
  // triggered false, which tells it apart from a step.
  ASSERT_TRUE(hitReceivers().mine(object("/Mine"), 30));
  EXPECT_TRUE(body("/Mine").detonated);
  EXPECT_FALSE(body("/Mine").triggered);
  EXPECT_EQ(playing("beep"), 0) << "only a mine stepped on beeps";
  engine.frame();
  EXPECT_EQ(log.count("Explosion at"), 1) << "a shot mine shows its explosion at once";
  EXPECT_EQ(taken("/Near"), 0) << "the blast follows the delay";
  runSeconds(0.3f);
  EXPECT_EQ(taken("/Near"), 200);
  EXPECT_EQ(taken("/Edge"), 200) << "no fall-off";
  EXPECT_EQ(taken("/Beyond"), 0);
  EXPECT_EQ(taken("/Hidden"), 0);
  EXPECT_EQ(engine.find("/Mine"), nullptr) << "removed once its blast was dealt";
  EXPECT_EQ(log.count("Explosion at"), 1);
}

// Unlike a shot, a step beeps first and holds back the explosion effect together with the damage
// until the delay is over.
TEST_F(MineExplosionTest, SteppingOnAMineBeepsAndBlowsAfterItsDelay) {
  loadYard(mine("Mine", 0, 0, 0.5f, R"(, "explosionDamage": 30, "damageDelay": 0.5)") +
           R"(, {"name": "FPS Player", "layer": 11, "position": [6, 1, 0], "components": [
        {"type": "FPSPlayer"}, {"type": "RigidBody", "fields": {"isKinematic": true}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]})");
  FPSPlayer& player = *object("/FPS Player").component<FPSPlayer>();
  PlayerPref::IsPickArmor = false;
  const float before = player.hitPoints;
  LogCapture log;
  // Moves the player from 6 m away, outside the sphere of radius 2, to 1.2 m from the mine.
  object("/FPS Player").transform().setPosition(Vec3{1.2f, 1, 0});
  runSeconds(0.1f);
  EXPECT_TRUE(body("/Mine").triggered);
  // The sphere is switched off once stepped on, so staying inside cannot set the mine off again.
  EXPECT_FALSE(object("/Mine/Trigger").component<SphereCollider>()->enabled());
  EXPECT_EQ(playing("beep"), 1);
  EXPECT_EQ(log.count("Explosion at"), 0);
  EXPECT_EQ(player.hitPoints, before);
  // Brings the time since the step to about 0.6 s, just past the delay of 0.5 s.
  runSeconds(0.5f);
  EXPECT_EQ(log.count("Explosion at"), 1);
  EXPECT_NEAR(player.hitPoints, before - 30, 0.01f);
  runSeconds(1);
  EXPECT_EQ(engine.find("/Mine"), nullptr);
  EXPECT_NEAR(player.hitPoints, before - 30, 0.01f) << "one blast";
}

TEST_F(MineExplosionTest, BarrelsAndMinesSetEachOtherOffAndEachBlastHurtsAVictimOnce) {
  // Barrel → mine A (2 m) → mine B (2.5 m from A). The crate is within reach of all
  // three, clear of the lines between them.
  loadYard(barrel("Barrel", -2) + ", " + mine("A", 0) + ", " + mine("B", 2.5f) + ", " +
           crate("Crate", 1, 1.5f));
  LogCapture log;
  // 100 points exceed the barrel's 40, and everything after this call is set off by the blasts
  // alone.
  object("/Barrel").component<ExplosiveObject>()->ApplyDamage(100);
  runSeconds(1.5f);
  EXPECT_EQ(log.count("Explosion at"), 3);
  EXPECT_EQ(engine.find("/A"), nullptr);
  EXPECT_EQ(engine.find("/B"), nullptr);
  const Vec3 crate{1, 0.5f, 1.5f};
  // A barrel's blast fades evenly to nothing at 7 m, unlike a mine's. The crate is about 3.36 m
  // away and takes 200 × (1 - 3.36 / 7), about 104. Mines A and B are about 1.8 m and 2.1 m from
  // it and add a full 200 each, about 504 in all.
  const float fromBarrel = 200 * (1 - glm::length(crate - Vec3{-2, 0.6f, 0}) / 7);
  EXPECT_NEAR(taken("/Crate"), fromBarrel + 200 + 200, 0.05f);
}

TEST_F(MineExplosionTest, TheTriggerSphereTakesNoShotAndNoSecondSettingOff) {
  loadYard(mine("Mine", 0) + ", " + crate("Near", 1));
  // A shot at the sphere is refused, otherwise a mine could be shot by hitting the empty air
  // around it.
  EXPECT_FALSE(hitReceivers().mine(object("/Mine/Trigger"), 50));
  EXPECT_FALSE(body("/Mine").detonated);
  body("/Mine").ApplyDamage(1);
  // Comes while the first blast is still pending. If it counted, the crate would lose 400 instead
  // of 200.
  body("/Mine").ApplyDamage(1);
  runSeconds(1);
  EXPECT_EQ(taken("/Near"), 200) << "one blast";
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

/// Soldiers on the range with a mine (trigger radius 2, so a blast of 3 m) between them.
class SoldierMineTest : public DamageFixture {
 protected:
  // The mine stands at z 5 in the soldiers' row and keeps the default damage and delay. The
  // soldiers' text comes first, so it must not be empty.
  void loadWithMine(const std::string& soldiers, float mineX) {
    loadSoldiers(soldiers + R"(, {"name": "Mine", "position": [)" + std::to_string(mineX) +
                 R"(, 0.05, 5], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.1, 0.3]}},
        {"type": "MineExplosion"}],
      "children": [{"name": "Trigger", "layer": 22, "components": [
        {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
        {"type": "MineExplosion", "fields": {"isRadiusCollider": true}}]}]})");
  }
};

// Both soldiers stand 1.2 m from the mine, inside its sphere of 2 m from the start, so nobody has
// to move. The guard drops from 1000 to 800, while the other has only 150 and dies from the same
// blow.
TEST_F(SoldierMineTest, SoldiersInItsSphereSetItOffAndEachTakesTheFullBlastOnce) {
  // Read before loading, because the mine may be set off as soon as the scene starts to run.
  const int heads = stored("HeadShot");
  loadWithMine(soldier("Guard", 0, R"("hitPoints": 1000)") + ", " +
                   soldier("Doomed", 2.4f, R"("hitPoints": 150)"),
               1.2f);
  runSeconds(1);
  EXPECT_EQ(engine.find("/Mine"), nullptr) << "set off by the soldiers' bones and gone";
  EXPECT_NEAR(damage("Guard").hitPoints, 800, 0.5f) << "one blow of 200, however many bones";
  EXPECT_EQ(engine.find("/Doomed"), nullptr);
  EXPECT_NE(engine.find("/Deadbody"), nullptr) << "the second soldier died";
  EXPECT_EQ(PlayerPref::KillEnemy, 1);
  EXPECT_EQ(stored("HeadShot"), heads);
}

}  // namespace
}  // namespace rl::test
