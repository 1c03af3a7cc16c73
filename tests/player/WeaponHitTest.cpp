/*
 * Sends single hits into the gun's HitObject and checks what the struck object receives: damage
 * calls, a push, impact particles and a bullet mark. The fixture swaps the shared table behind
 * hitReceivers() for recording lambdas and puts the saved one back at the end. A shot therefore
 * runs from shoot() through HitObject into the statics of Received, where the test reads it.
 * Whether the player was told of the hit is read separately, from hitTime.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "player/HitReceivers.h"
#include "player/ShotRangeFixture.h"

namespace rl::test {
namespace {

/// Stand-in receivers: an object "has" a receiver when its name contains the receiver's
/// name; each call that finds its receiver is written down.
struct Received {
  // The table's lambdas capture nothing, so what they record has to be static. It outlives a test:
  // the fixture clears this list when it is built, and a test with several cases clears it again
  // for each one.
  static inline std::vector<std::string> calls;
  static inline CharacterShot lastShot;
  static inline float lastDamage = 0;

  // Matches by substring, so one object can have several receivers: "character location computer"
  // answers to three of them. A false result means that the target lacks the receiver, and nothing
  // is recorded then.
  static bool take(SceneObject& target, std::string_view what) {
    if (target.name().find(what) == std::string::npos) {
      return false;
    }
    calls.emplace_back(what);
    return true;
  }
  static HitReceivers table() {
    HitReceivers r{};
    // The comma stores the damage first and then returns the result of take(), so lastDamage
    // changes even when the target lacks the receiver.
    r.appleFall = [](SceneObject& t, float d) { return lastDamage = d, take(t, "appleFall"); };
    r.breakable = [](SceneObject& t, float d) { return lastDamage = d, take(t, "breakable"); };
    r.explosive = [](SceneObject& t, float d) { return lastDamage = d, take(t, "explosive"); };
    r.mine = [](SceneObject& t, float d) { return lastDamage = d, take(t, "mine"); };
    // The whole shot is copied, so a test can still read it after HitObject has returned.
    r.character = [](SceneObject& t, const CharacterShot& s) {
      return lastShot = s, take(t, "character");
    };
    r.location = [](SceneObject& t, const CharacterShot& s) {
      return lastShot = s, take(t, "location");
    };
    r.hostage = [](SceneObject& t) { return take(t, "hostage"); };
    r.computer = [](SceneObject& t) { return take(t, "computer"); };
    r.suicide = [](SceneObject& t) { return take(t, "suicide"); };
    return r;
  }
};

class WeaponHitTest : public ShotRangeFixture {
 protected:
  // The live table is saved in the initializer, before the body overwrites it; saved later, the
  // destructor would put the recording lambdas back.
  WeaponHitTest() : saved_(hitReceivers()) {
    hitReceivers() = Received::table();
    Received::calls.clear();
    loadShotRange();
    engine.runFrames(5);
  }
  ~WeaponHitTest() override { hitReceivers() = saved_; }

  /// Shoots `target` once and tells whether the player was told of a hit.
  bool shoot(SceneObject& target, bool isSecondCast = false) {
    // A negative time means "not told"; a reported hit has to leave a value above zero. Resetting
    // it here keeps an earlier shot's report out of this result.
    vitals().hitTime = -10;
    // The hit point lies half a metre from the target's centre toward the shooter, and the shot
    // travels along +Z.
    rifle().HitObject(hitOn(target, target.transform().position() - Vec3(0, 0, 0.5f)),
                      Vec3(0, 0, 1), isSecondCast);
    return vitals().hitTime > 0;
  }

 private:
  HitReceivers saved_;
};

TEST_F(WeaponHitTest, EachLayerReachesItsReceiversInOrderAndReportsOnlyDamagingHits) {
  struct Case {
    const char* name;
    int layer;
    std::vector<std::string> received;
    bool reported;
  };
  // On layer 0 appleFall does not end the search, but breakable, explosive and mine exclude one
  // another in that order: "breakable explosive mine" reaches breakable alone. On layer 13 all
  // three receivers get their call, yet a computer by itself is not reported as a hit. The last
  // two rows carry names that would match, so their empty lists show that these layers ask no
  // receiver.
  const Case cases[] = {
      {"appleFall", 0, {"appleFall"}, true},
      {"appleFall breakable", 0, {"appleFall", "breakable"}, true},
      {"breakable explosive mine", 0, {"breakable"}, true},
      {"explosive mine", 0, {"explosive"}, true},
      {"mine", 0, {"mine"}, true},
      {"rock", 0, {}, false},
      {"breakable", 1, {"breakable"}, true},
      {"explosive appleFall", 1, {}, false},
      {"character location computer", 13, {"character", "location", "computer"}, true},
      {"computer", 13, {"computer"}, false},
      {"suicide", 23, {"suicide"}, true},
      {"suicide character", 0, {}, false},
      {"character breakable", 24, {}, false},
      {"character breakable", 5, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on layer " + std::to_string(c.layer));
    Received::calls.clear();
    SceneObject& target = box(c.name, c.layer);
    EXPECT_EQ(shoot(target), c.reported);
    EXPECT_EQ(Received::calls, c.received);
    engine.destroy(target);
  }
}

TEST_F(WeaponHitTest, AHostagesBodyPartKillsTheHostageOnItsRoot) {
  SceneObject& hostage = engine.createObject("hostage");
  // The name "arm" matches no receiver, so the recorded call can only have come from passing on
  // the parent, whose name does match.
  SceneObject& arm = box("arm", 13);
  arm.transform().setParent(&hostage.transform());
  EXPECT_TRUE(shoot(arm));
  EXPECT_EQ(Received::calls, std::vector<std::string>{"hostage"});
}

TEST_F(WeaponHitTest, TheLastLayerOnlyPrintsTheHostageLine) {
  LogCapture log;
  // The box's name would match the hostage receiver if it were asked, so the empty list below
  // proves that this layer leaves it alone.
  EXPECT_FALSE(shoot(box("hostage", 24)));
  EXPECT_TRUE(log.contains("Die Hostage"));
  EXPECT_TRUE(Received::calls.empty());
}

TEST_F(WeaponHitTest, EnemiesAreToldTheShotsDamageDirectionOriginAndWeapon) {
  rifle().damage = 35;
  SceneObject& enemy = box("character", 13, "Flesh");
  // The direction is deliberately not of unit length. Normalized, its y would be about 0.0995, so
  // the check for 0.1 shows that it is passed on unchanged.
  rifle().HitObject(hitOn(enemy, {0, 1, 4.5f}), Vec3(0, 0.1f, 1), false);
  EXPECT_FLOAT_EQ(Received::lastShot.damage, 35);
  EXPECT_FLOAT_EQ(Received::lastShot.attackDir.y, 0.1f);
  EXPECT_FLOAT_EQ(Received::lastShot.attackerPos.y, 1.6f) << "from the camera";
  EXPECT_EQ(Received::lastShot.attacker, &rifle().transform());

  rifle().offhandMeleeDamage = 90;
  // The gun's own damage is still 35 here, so the 90 below can only come from offhandMeleeDamage.
  rifle().meleeActive = true;
  shoot(box("breakable"));
  EXPECT_FLOAT_EQ(Received::lastDamage, 90) << "a quick melee blow deals its own damage";
}

TEST_F(WeaponHitTest, AShotPushesFallingBodiesButNotHangingOnes) {
  for (bool gravity : {true, false}) {
    // "crate" names no receiver, so the push does not depend on the object taking damage.
    SceneObject& crate = box("crate");
    RigidBody& body = crate.addComponent<RigidBody>();
    body.useGravity = gravity;
    shoot(crate);
    engine.runFrames(3);
    EXPECT_EQ(body.velocity.z > 0.5f, gravity) << "gravity " << gravity;
    engine.destroy(crate);
  }
}

TEST_F(WeaponHitTest, AShotgunsFivePelletsInOneBodyShowThreeFleshImpactsAndNoMarks) {
  SceneObject& enemy = box("character", 13, "Flesh");
  // hitCount limits the flesh impacts of one shot. HitObject does not start it again by itself, so
  // the test zeroes it where a new shot begins.
  rifle().hitCount = 0;
  for (int pellet = 0; pellet < 5; ++pellet) {
    shoot(enemy);
  }
  EXPECT_EQ(burst("Flesh").particleCount(), 3 * 6) << "three bursts of six";
  EXPECT_EQ(Received::calls.size(), 5u) << "every pellet still deals its damage";
  EXPECT_TRUE(marksOut().empty());
  EXPECT_LT(object("/Impacts/Flesh").transform().position().z, 4.5f - 0.1f)
      << "the burst shows in front of the body, toward the shooter";

  rifle().hitCount = 0;
  shoot(enemy);
  EXPECT_EQ(burst("Flesh").particleCount(), 4 * 6) << "the next shot counts afresh";
}

TEST_F(WeaponHitTest, TheSecondCastThroughWaterDamagesWithoutASecondImpact) {
  SceneObject& water = box("pool", 18, "Water", {0, 1, 3});
  SceneObject& crate = box("breakable", 0, "Wood", {0, 1, 6});
  // The first cast makes the splash. The second is flagged as such, so the crate behind takes its
  // damage but gets neither wood particles nor a mark.
  shoot(water);
  EXPECT_TRUE(shoot(crate, true));
  EXPECT_EQ(Received::calls, std::vector<std::string>{"breakable"});
  EXPECT_EQ(burst("Water").particleCount(), 4) << "one splash";
  EXPECT_EQ(burst("Wood").particleCount(), 0);
  EXPECT_TRUE(marksOut().empty());
}

TEST_F(WeaponHitTest, BulletMarksStayOffCharactersShellsLiquidsPickUpsAndTriggers) {
  struct Case {
    int layer;
    const char* tag;
    bool trigger;
    bool marked;
  };
  // Layer and tag can each rule a mark out: Wood on layer 13 gets none, and neither does Flesh on
  // layer 0. The last row repeats the first one's layer and tag as a trigger, so the trigger flag
  // alone makes the difference.
  const Case cases[] = {
      {0, "Dirt", false, true},       {0, "Untagged", false, true}, {9, "Metal", false, false},
      {13, "Wood", false, false},     {0, "Flesh", false, false},   {0, "Water", false, false},
      {0, "NoHitMark", false, false}, {0, "PickUp", false, false},  {0, "Usable", false, false},
      {0, "Dirt", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer) +
                 (c.trigger ? ", a trigger" : ""));
    // Marks still out go back to the pool, so that the count below belongs to this case alone.
    for (SceneObject* mark : marksOut()) {
      pool().RecyclePooledObj(kMarkEntry, *mark);
    }
    SceneObject& target = box("wall", c.layer, c.tag, {0, 1, 5}, c.trigger);
    shoot(target);
    const std::vector<SceneObject*> marks = marksOut();
    ASSERT_EQ(marks.size(), c.marked ? 1u : 0u);
    if (c.marked) {
      EXPECT_EQ(marks[0]->transform().parent(), &target.transform());
    }
    // A mark is a child of its target, as just checked, so it returns to the pool before the
    // target is destroyed.
    for (SceneObject* mark : marks) {
      pool().RecyclePooledObj(kMarkEntry, *mark);
    }
    engine.destroy(target);
  }
}

}  // namespace
}  // namespace rl::test
