/*
 * Each test loads soldiers into a fresh scene, hurts them through CharacterDamage::ApplyDamage and
 * reads back what a hit or a death changes: hit points, kill counts, the brain's target, the body,
 * the dropped gun, the marker and the health bar. Most tests walk a table of cases and reload the
 * scene for each, so a soldier is whole again while the saved preferences carry over unless a test
 * resets them. A kill renames the soldier to "Deadbody" at once or replaces it with "Corpse", so
 * lookups after a death need the new name. Timed effects are checked shortly before and shortly
 * after they are due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/CharacterDamageFixture.h"
#include "enemies/FacingtoCanera.h"
#include "enemies/RemoveBody.h"
#include "enemies/WeaponPickup.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/TextMesh.h"

namespace rl::test {
namespace {

/// Stands in for the hostage a soldier guards: counts the calls that free it.
class HostageProbe : public Component {
 public:
  // The scene text in the hostage test names this type, so the string here must match the "type"
  // written there.
  static constexpr const char* kTypeName = "HostageProbe";
  int rescued = 0;
  template <class V>
  void fields(V& /*v*/) {}
  template <class M>
  static void methods(M& m) {
    // CharacterDamage's own constant is the key, so the probe keeps answering the call if the
    // name's text changes.
    m(CharacterDamage::kRescueHostage, &HostageProbe::rescue);
  }
  void rescue() { ++rescued; }
};

// An empty subclass gives the suite its own name while all the setup stays in DamageFixture.
class CharacterDamageTest : public DamageFixture {};

/// Who dealt a hit.
enum class From { Player, Blast, Soldier };

// Deals one hit travelling along +z from (0, 1.6, 0), with no struck body. From::Soldier has no
// flag of its own: it is the case where both the player flag and the blast flag are false. Tests
// that need another distance or a struck bone call ApplyDamage directly.
void hit(CharacterDamage& target, float amount, From from, Transform* attacker = nullptr) {
  target.ApplyDamage(amount, Vec3(0, 0, 1), Vec3(0, 1.6f, 0), attacker, from == From::Player,
                     from == From::Blast, nullptr, 0);
}

TEST_F(CharacterDamageTest, EachSoldierDiesAndCountsOnce) {
  // A soldier starts with 100 hit points. Hits of 60 and 60 therefore leave 40 and then 0, not
  // -20, and {150, 30, 30} stays at 0 with a single kill counted.
  struct Case {
    const char* what;
    std::vector<float> hits;
    From from;
    float hitPointsLeft;
    int kills;
  };
  const Case cases[] = {
      {"damage equal to the hit points kills", {100}, From::Player, 0, 1},
      {"a little less leaves it standing", {99.5f}, From::Player, 0.5f, 0},
      {"hits on the dead add nothing", {150, 30, 30}, From::Player, 0, 1},
      {"a blast's kill counts", {60, 60}, From::Blast, 0, 1},
      {"another soldier's kill counts", {120}, From::Soldier, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The soldier is set up to die in place, so the guard reference taken below still points at a
    // live object when its hit points and name are read after the kill.
    loadSoldiers(soldier("Guard", 0, R"("DoNotUsetRegdoll": true, "deadReplacement": "")"));
    PlayerPref::KillEnemy = 0;
    // The preference is reset for each case, but the manager's count is only read, so its check
    // compares the difference.
    const int before = managerKills();
    CharacterDamage& guard = damage("Guard");
    for (float amount : c.hits) {
      hit(guard, amount, c.from);
    }
    EXPECT_FLOAT_EQ(guard.hitPoints, c.hitPointsLeft);
    EXPECT_EQ(PlayerPref::KillEnemy, c.kills);
    EXPECT_EQ(managerKills() - before, c.kills);
    EXPECT_EQ(guard.object().name(), c.kills > 0 ? "Deadbody" : "Guard");
  }
}

// Distance is measured from the attacker's position to the soldier and the fraction is dropped: z
// -20.9 to 5 is 25.9 m, kept as 25. The last case is 30 m sideways and 40 m in depth, which makes
// 50.
TEST_F(CharacterDamageTest, TheLongestKillByThePlayersShotIsKeptInWholeMetres) {
  // One after another on the same save; the soldier stands at (0, 0, 5).
  struct Case {
    const char* what;
    From from;
    Vec3 attackerPos;
    int longest;
  };
  const Case cases[] = {
      {"a player's kill from 25.9 m counts 25", From::Player, Vec3(0, 0, -20.9f), 25},
      {"a closer kill leaves the longest", From::Player, Vec3(0, 0, -5), 25},
      {"a blast from farther is no shot", From::Blast, Vec3(0, 0, -95), 25},
      {"another soldier's kill is not the player's", From::Soldier, Vec3(0, 0, -75), 25},
      {"a longer shot raises it", From::Player, Vec3(30, 0, 45), 50},
  };
  // Carries the record from one case to the next, because a wound must leave the value of the
  // previous kill untouched. Reordering the cases would change the expected numbers.
  int longest = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0, R"("DoNotUsetRegdoll": true, "deadReplacement": "")"));
    CharacterDamage& guard = damage("Guard");
    // The first hit takes 40 of 100 and the second, of 200, kills. Both use the same position, so
    // only the death can explain a change in the record.
    guard.ApplyDamage(40, Vec3(0, 0, 1), c.attackerPos, nullptr, c.from == From::Player,
                      c.from == From::Blast, nullptr, 0);
    EXPECT_EQ(prefs().getFloat(StoredKeys::TotalDistanceShot), longest) << "a wound is no kill";
    guard.ApplyDamage(200, Vec3(0, 0, 1), c.attackerPos, nullptr, c.from == From::Player,
                      c.from == From::Blast, nullptr, 0);
    EXPECT_EQ(prefs().getFloat(StoredKeys::TotalDistanceShot), c.longest);
    longest = c.longest;
  }
}

// A hit turns the brain on its attacker only below a health threshold, and only for an attacker it
// may fight. The table changes one condition at a time from the turning case, so each row shows
// that its condition alone is enough to prevent the turn.
TEST_F(CharacterDamageTest, BadlyHurtSoldiersTurnOnTheirAttacker) {
  struct Case {
    const char* what;
    float hitPoints;
    From from;
    bool hunter;
    bool ignoreFriendlyFire;
    int attackerFaction;
    bool turns;
  };
  // The hit itself takes 1 point, so the two sides of the threshold are 64 before and 63 after,
  // which turns, against 65 before and 64 after, which does not.
  const Case cases[] = {
      {"the player at 64 %", 64, From::Player, false, false, 0, true},
      {"the player at 65 %", 65, From::Player, false, false, 0, false},
      {"a blast at 64 %", 64, From::Blast, false, false, 0, false},
      {"a hunter at 64 %", 64, From::Player, true, false, 0, false},
      {"friendly fire ignored", 64, From::Player, false, true, 0, false},
      {"a hostile soldier at 64 %", 64, From::Soldier, false, false, 3, true},
      {"a soldier of its own side", 64, From::Soldier, false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second soldier is loaded in every case, though it attacks only in the From::Soldier
    // rows; there its faction decides whether the guard turns.
    loadSoldiers(soldier("Guard", 0) + ", " + soldier("Other", 3));
    AI& ai = brain("Guard");
    ai.huntPlayer = c.hunter;
    ai.ignoreFriendlyFire = c.ignoreFriendlyFire;
    brain("Other").factionNum = c.attackerFaction;
    CharacterDamage& guard = damage("Guard");
    // Set directly, not by an earlier hit, since a first hit could already turn the brain.
    guard.hitPoints = c.hitPoints;
    // A blast passes the player's gun as attacker too, so that row proves the blast flag matters
    // and not just who is named.
    Transform* attacker =
        c.from == From::Soldier ? &object("/Other").transform() : &gun().transform();
    hit(guard, 1, c.from, attacker);
    EXPECT_FLOAT_EQ(guard.hitPoints, c.hitPoints - 1) << "every hit hurts";
    EXPECT_EQ(ai.damaged, c.turns);
    if (!c.turns) {
      EXPECT_EQ(ai.target.get(), nullptr);
    } else if (c.from == From::Player) {
      EXPECT_EQ(ai.target.get(), &playerObject());
      EXPECT_TRUE(ai.playerAttacked);
      // The player's eye height is taken from its capsule, a quarter of the height; without a
      // capsule the expected value is 0. A soldier's comes from its brain instead.
      const CapsuleCollider* capsule = playerObject().component<FPSRigidBodyWalker>()->capsule();
      EXPECT_FLOAT_EQ(ai.targetEyeHeight, capsule != nullptr ? capsule->height / 4 : 0);
    } else {
      EXPECT_EQ(ai.target.get(), &object("/Other"));
      EXPECT_EQ(ai.TargetAIComponent.get(), &brain("Other"));
      EXPECT_FLOAT_EQ(ai.targetEyeHeight, brain("Other").eyeHeight);
    }
  }
}

// A stab needs three things together: the player behind the soldier, a weapon with a swing delay
// above 0, and a hit dealt by the player. It multiplies the damage by 32, so 2 becomes 64 and
// leaves 36, and it starts bullet time. With any one of them missing, the hit takes its plain 2
// and leaves 98.
TEST_F(CharacterDamageTest, OnlyThePlayersBladeFromBehindStabs) {
  struct Case {
    const char* what;
    bool behind;
    float swingDelay;
    From from;
    float hitPointsLeft;
    bool bulletTime;
  };
  const Case cases[] = {
      {"a blade from behind", true, 0.4f, From::Player, 100 - 2 * 32, true},
      {"a bullet from behind", true, 0, From::Player, 98, false},
      {"a blade from the front", false, 0.4f, From::Player, 98, false},
      {"a soldier's shot while the player stands behind with a blade", true, 0.4f, From::Soldier,
       98, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0));
    brain("Guard").playerIsBehind = c.behind;
    gun().meleeSwingDelay = c.swingDelay;
    hit(damage("Guard"), 2, c.from);
    EXPECT_FLOAT_EQ(damage("Guard").hitPoints, c.hitPointsLeft);
    EXPECT_EQ(vitals().bulletTimeActive, c.bulletTime);
  }
}

TEST_F(CharacterDamageTest, DeathIsARagdollACorpseOrAnInertBody) {
  enum class Death { Ragdoll, Corpse, Inert };
  struct Case {
    const char* what;
    const char* templ;
    const char* fields;
    Death death;
  };
  // The template decides first: several bones give a ragdoll, a single body gives a corpse. The
  // fields then override that, so a soldier with bones can still be swapped and a single body can
  // stay where it is.
  const Case cases[] = {
      {"bones fall as a ragdoll", "DamageSoldier", "", Death::Ragdoll},
      {"one body swaps in the corpse", "DamageSoldierOneBody", "", Death::Corpse},
      {"no ragdoll wanted", "DamageSoldier", R"("DoNotUsetRegdoll": true)", Death::Corpse},
      {"no corpse to swap in", "DamageSoldierOneBody", R"("deadReplacement": "")", Death::Inert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0, c.fields, c.templ));
    engine.frame();
    SceneObject& guard = object("/Guard");
    // Copied before the kill, because a soldier swapped for its corpse is gone by the time the
    // poses are compared.
    const Vec3 hips = guard.findChild("Hips")->transform().position();
    hit(damage("Guard"), 200, From::Player);
    engine.frame();
    SceneObject* corpse = engine.find("/Corpse");
    EXPECT_EQ(engine.find("/Guard"), nullptr) << "renamed or gone";
    SceneObject* body = engine.find("/Deadbody");
    switch (c.death) {
      case Death::Ragdoll:
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(corpse, nullptr);
        EXPECT_TRUE(damage("Deadbody").ragdollActive);
        EXPECT_FALSE(brain("Deadbody").enabled());
        // Bones are kinematic while the soldier lives; physics can move them only once every one
        // is released.
        for (const Ref<RigidBody>& bone : damage("Deadbody").bodies) {
          EXPECT_FALSE(bone->isKinematic) << bone->object().name();
        }
        break;
      case Death::Corpse:
        EXPECT_EQ(body, nullptr);
        ASSERT_NE(corpse, nullptr);
        EXPECT_NE(corpse->component<RemoveBody>(), nullptr);
        EXPECT_NEAR(glm::length(corpse->findChild("Hips")->transform().position() - hips), 0, 0.05f)
            << "the corpse takes the soldier's pose";
        break;
      case Death::Inert:
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(corpse, nullptr);
        EXPECT_FLOAT_EQ(damage("Deadbody").hitPoints, 0);
        EXPECT_TRUE(body->findChild("Hips")->component<RigidBody>()->isKinematic);
        break;
    }
  }
}

// The ragdoll keeps the soldier's own object, so the references to hips, leg and joint taken
// before the kill stay valid throughout the fall.
TEST_F(CharacterDamageTest, TheRagdollFallsWithinItsJointLimits) {
  loadSoldiers(soldier("Guard", 0));
  engine.frame();
  SceneObject& guard = object("/Guard");
  Transform& hips = guard.findChild("Hips")->transform();
  Transform& leg = guard.findChild("Hips/LeftLeg")->transform();
  const float standing = hips.position().y;
  // The leg's rotation as seen from the hips. Comparing against it later cancels the tumbling of
  // the whole body and leaves only the bend at the joint.
  const Quat restOfLeg = glm::inverse(hips.rotation()) * leg.rotation();
  const HingeJoint& knee = *leg.object().component<HingeJoint>();
  damage("Guard").ApplyDamage(200, Vec3(0, 0, 1), Vec3(0, 1.6f, 0), &gun().transform(), true, false,
                              guard.findChild("Hips/Chest")->component<RigidBody>(), 0);
  for (int frame = 0; frame < 150; ++frame) {
    engine.frame();
    Quat bend = glm::inverse(restOfLeg) * (glm::inverse(hips.rotation()) * leg.rotation());
    // A quaternion and its negative are the same rotation, but the angle below depends on the
    // sign. With w at -0.966 and 0.259 along the axis it would read 330 degrees; negated, it reads
    // -30, which can be compared with the limits.
    if (bend.w < 0) {
      bend = -bend;
    }
    // The hinge turns only about its axis, within its limits (a little give allowed).
    const Vec3 axisNow = bend * knee.axis;
    // Tilting the hinge's axis itself would mean the leg bends sideways. The dot product must stay
    // above about 0.978, a tilt of less than 12 degrees.
    ASSERT_GT(glm::dot(axisNow, knee.axis), std::cos(glm::radians(12.0f))) << frame;
    // Only the part of the rotation about the hinge's axis counts here: the vector part projected
    // on the axis gives the sine of the half angle and w its cosine.
    const float angle =
        glm::degrees(2 * std::atan2(glm::dot(Vec3(bend.x, bend.y, bend.z), knee.axis), bend.w));
    ASSERT_GE(angle, knee.lowerLimit - 8) << frame;
    ASSERT_LE(angle, knee.upperLimit + 8) << frame;
    ASSERT_LT(glm::length(leg.position() - hips.position()), 0.6f) << "the leg stays on";
  }
  EXPECT_LT(hips.position().y, standing - 0.3f) << "the body lies on the ground";
}

TEST_F(CharacterDamageTest, TheDroppedGunStaysOrGoesAfterItsTime) {
  struct Case {
    float gunStayTime;
    float checkAt;
    bool there;
  };
  // Zero and negative times both mean the gun stays for good, here tested at 20 s. A time of 5 is
  // bracketed half a second on either side.
  const Case cases[] = {{-1, 20, true}, {0, 20, true}, {5, 4.5f, true}, {5, 5.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gunStayTime);
    SCOPED_TRACE(c.checkAt);
    loadSoldiers(soldier("Guard", 0, R"("gunStayTime": )" + std::to_string(c.gunStayTime)));
    engine.frame();
    hit(damage("Guard"), 200, From::Player);
    engine.frame();
    // A Ref turns false once its object is destroyed, so it can be tested after the gun is gone,
    // where a plain reference could not.
    Ref<SceneObject> dropped = damage("Deadbody").gunInst;
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(object("/Deadbody/Hips/Chest/Rifle").activeSelf()) << "the held gun hides";
    EXPECT_NE(dropped->component<WeaponPickup>(), nullptr);
    runSeconds(c.checkAt);
    EXPECT_EQ(static_cast<bool>(dropped), c.there);
  }
}

TEST_F(CharacterDamageTest, TheBodyIsRemovedAfterItsStayTime) {
  struct Case {
    const char* what;
    const char* templ;
    std::string fields;
    const char* body;
  };
  const Case cases[] = {
      {"the ragdoll", "DamageSoldier", R"("removeBody": true, "bodyStayTime": 3)", "/Deadbody"},
      {"the corpse", "DamageSoldierOneBody", R"("removeBody": true, "bodyStayTime": 3)", "/Corpse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadSoldiers(soldier("Guard", 0, c.fields, c.templ));
    EXPECT_FALSE(object("/Guard").component<RemoveBody>()->enabled()) << "off while alive";
    // Living for 4 s, longer than the stay time of 3, proves that the countdown starts with death
    // and not with loading.
    runSeconds(4);
    EXPECT_NE(engine.find("/Guard"), nullptr) << "a living soldier stays";
    hit(damage("Guard"), 200, From::Player);
    // The body is still there 2.5 s after the kill and gone by 3.5 s.
    runSeconds(2.5f);
    EXPECT_NE(engine.find(c.body), nullptr);
    runSeconds(1);
    EXPECT_EQ(engine.find(c.body), nullptr);
  }
}

TEST_F(CharacterDamageTest, TheGuardedHostageIsToldOncePerGuard) {
  // Must come before the scene is loaded, since the scene text creates a component of this type.
  engine.registry().add<HostageProbe>();
  loadSoldiers(R"({"name": "Hostage", "components": [{"type": "HostageProbe"}]}, )" +
               soldier("Guard", 0, R"("Hostage": "/Hostage")") + ", " +
               soldier("Second", 3, R"("Hostage": "/Hostage", "DoNotUsetRegdoll": true)"));
  CharacterDamage& first = damage("Guard");
  CharacterDamage& second = damage("Second");
  for (int i = 0; i < 3; ++i) {
    // Hits of 80 leave 20, then kill, then strike a dead body. Only the second one frees the
    // hostage, so this guard adds 1 and the other soldier's death brings the count to 2.
    hit(first, 80, From::Player);
  }
  hit(second, 200, From::Soldier);
  EXPECT_EQ(object("/Hostage").component<HostageProbe>()->rescued, 2);
}

TEST_F(CharacterDamageTest, TheMinimapMarkerGoesWithTheSoldier) {
  loadSoldiers(R"({"name": "Marker", "components": [{"type": "MinimapMarker",
                     "fields": {"target": "/Guard"}}]}, )" +
               soldier("Guard", 0, R"("MMIcon": "/Marker")"));
  // The reference is used only straight after the kill; later checks look the marker up by path
  // because it is destroyed about a second after being hidden.
  MinimapMarker& marker = *object("/Marker").component<MinimapMarker>();
  hit(damage("Guard"), 200, From::Player);
  EXPECT_FALSE(marker.shown);
  EXPECT_TRUE(marker.removed());
  runSeconds(0.8f);
  EXPECT_NE(engine.find("/Marker"), nullptr);
  runSeconds(0.4f);
  EXPECT_EQ(engine.find("/Marker"), nullptr);
  EXPECT_NE(engine.find("/Deadbody"), nullptr);
}

TEST_F(CharacterDamageTest, TheHealthBarShowsTheHitPoints) {
  struct Case {
    float damage;
    const char* text;
    float length;
  };
  const Case cases[] = {{0, "100/100", 1}, {37.5f, "62.5/100", 0.625f}, {250, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    loadSoldiers(soldier("Guard", 0));
    if (c.damage > 0) {
      hit(damage("Guard"), c.damage, From::Player);
    }
    // The rename happens within the hit, so the new path is already right before the next frame
    // runs.
    SceneObject& soldierObject = *engine.find(c.damage >= 100 ? "/Deadbody" : "/Guard");
    // The bar is read only after a frame has passed, for the untouched soldier as well. A hit of
    // 37.5 leaves 62.5, a length of 0.625; at death the figures are blank and the length is 0.
    engine.frame();
    EXPECT_EQ(soldierObject.findChild("powerbar/Figures")->component<TextMesh>()->text, c.text);
    EXPECT_FLOAT_EQ(soldierObject.findChild("powerbar/redbar")->transform().localScale().z,
                    c.length);
  }
}

}  // namespace
}  // namespace rl::test
