/*
 * Runs the engine on small yards built from JSON text to check what trigger volumes do to the
 * bodies inside them. Static helpers return one object each as text, a test joins them with
 * commas, and loadYard wraps the result in a scene with a floor. The test then moves the player if
 * the volume has to be entered, lets simulated time pass and compares hit points or active state.
 * The PlayerPref flags are global and outlive a scene, so the fixture clears them both before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "enemies/CharacterDamage.h"
#include "enemies/DamageZone.h"
#include "enemies/ElevatorCrushCollider.h"
#include "mission/MissionFixture.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "player/FPSPlayer.h"

namespace rl::test {
namespace {

/// A yard with a stand-in player (vitals and a body capsule on a kinematic body), soldiers
/// of the test template (four bones, each a hit location) and the hazard volume of a case.
class HazardVolumesTest : public MissionFixture {
 protected:
  // EXPECT is used because the ASSERT macros return from the enclosing function, which a
  // constructor does not allow. A template that cannot be defined is reported by name and the loop
  // goes on to the next.
  HazardVolumesTest() {
    for (const char* name : {"DamageSoldier", "DamageCorpse", "DamageGun"}) {
      std::ifstream file(std::string(RIDGELINE_TEST_DATA) + "/templates/" + name + ".json");
      std::stringstream text;
      text << file.rdbuf();
      EXPECT_TRUE(engine.templates().define(name, text.str())) << name;
    }
    PlayerPref::IsPickArmor = false;
    PlayerPref::IsStartArmor = false;
    PlayerPref::IsGameOver = false;
  }
  // The player dies in some cases; the record's flags are left as a fresh mission has them.
  ~HazardVolumesTest() override {
    PlayerPref::IsPickArmor = false;
    PlayerPref::IsStartArmor = false;
    PlayerPref::IsGameOver = false;
  }

  // The body is kinematic and without gravity, so the player stays exactly where a test puts it.
  static std::string player(float x) {
    return R"({"name": "FPS Player", "layer": 11, "position": [)" + std::to_string(x) +
           R"(, 1, 0], "components": [{"type": "FPSPlayer"},
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]})";
  }
  static std::string soldier(const std::string& name, float x, float hitPoints) {
    return R"({"name": ")" + name + R"(", "template": "DamageSoldier", "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [{"type": "CharacterDamage",
        "fields": {"hitPoints": )" +
           std::to_string(hitPoints) + "}}]}";
  }
  /// A trigger box of 6 × 4 × 6 m round (x, 1, 0) carrying `component`.
  static std::string volume(const std::string& component, float x = 0) {
    // The box reaches 3 m either way along x. At 0 it holds both a player at 0 and a soldier at 1;
    // at 20 it spans 17 to 23, so a player at 0 starts outside. The component text must be a
    // complete JSON object, since it goes into the array as it stands.
    return R"({"name": "Hazard", "position": [)" + std::to_string(x) +
           R"(, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [6, 4, 6], "isTrigger": true}}, )" +
           component + "]}";
  }

  // The floor's top lies at y 0 and reaches from x -30 to 30. The text passed in follows a comma,
  // so it must hold at least one object. A failed ASSERT here leaves only this helper; the calling
  // test carries on.
  void loadYard(const std::string& objects) {
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [60, 1, 20]}}]}, )" +
                                                          objects + "]}"));
    engine.frame();
  }

  // Looked up on each call because loading another yard brings a new player. It dereferences the
  // result, so the yard must contain one.
  FPSPlayer& vitals() { return *object("/FPS Player").component<FPSPlayer>(); }
  void moveTo(const std::string& path, float x) {
    object(path).transform().setPosition(Vec3{x, 1, 0});
  }
};

// The four bones are separate hit locations, so a zone that counted colliders instead of victims
// would take several times the expected 15 points from a lone soldier.
TEST_F(HazardVolumesTest, ADamageZoneHurtsOneVictimPerPeriodHoweverManyStandInIt) {
  enum class Soldier { None, Alive, Dead };
  struct Case {
    const char* what;
    bool withPlayer;
    Soldier soldier;
    int playerHurts;  // -1: either victim may take a period's hurt
  };
  const Case cases[] = {
      {"the player alone", true, Soldier::None, 3},
      {"a soldier alone, all four bones inside", false, Soldier::Alive, 0},
      {"the player and a soldier", true, Soldier::Alive, -1},
      {"the player and a corpse", true, Soldier::Dead, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string objects =
        volume(R"({"type": "DamageZone", "fields": {"damage": 5, "delay": 1.75}})");
    if (c.withPlayer) {
      objects += ", " + player(0);
    }
    if (c.soldier != Soldier::None) {
      // 1000 hit points let the living soldier outlast the run; 10 are exactly what the blow below
      // takes, which makes the corpse.
      objects += ", " + soldier("Guard", 1, c.soldier == Soldier::Alive ? 1000 : 10);
    }
    loadYard(objects);
    // Read before any time is run, so that the hurt at the start falls inside the measured span.
    const float playerBefore = c.withPlayer ? vitals().hitPoints : 0;
    CharacterDamage* guard = engine.findComponent<CharacterDamage>();
    if (c.soldier == Soldier::Dead) {
      guard->ApplyDamage(10, Vec3(0), Vec3(0), nullptr, false, false, nullptr, 0);
    }
    runSeconds(4);  // hurts at the start, after 1.75 s and after 3.5 s
    const float playerLoss = c.withPlayer ? playerBefore - vitals().hitPoints : 0;
    const float soldierLoss = c.soldier == Soldier::Alive ? 1000 - guard->hitPoints : 0;
    // The sum is compared because either victim may be picked in a period. Three hurts of 5 make
    // 15, however they are shared, and a fourth would come only at 5.25 s.
    EXPECT_FLOAT_EQ(playerLoss + soldierLoss, 3 * 5);
    // With a corpse beside the player all three hurts must reach the player, so a dead soldier may
    // not use up a period.
    if (c.playerHurts >= 0) {
      EXPECT_FLOAT_EQ(playerLoss, static_cast<float>(c.playerHurts) * 5);
    }
  }
}

// The player starts 17 m from the near side of the volume and is put in only after both armour
// flags are on, so the death happens with armour in force.
TEST_F(HazardVolumesTest, TheDeathVolumesKillThePlayerEvenInArmour) {
  for (const char* component :
       {R"({"type": "InstantDeathCollider"})", R"({"type": "ElevatorCrushCollider"})"}) {
    SCOPED_TRACE(component);
    loadYard(volume(component, 20) + ", " + player(0));
    PlayerPref::IsPickArmor = true;
    PlayerPref::IsStartArmor = true;
    moveTo("/FPS Player", 20);
    runSeconds(0.1f);
    EXPECT_LE(vitals().hitPoints, 0);
    EXPECT_TRUE(PlayerPref::IsGameOver);
    // Cleared so that the second volume has to set it again; a value left from the first pass
    // would satisfy the check above.
    PlayerPref::IsGameOver = false;
    PlayerPref::IsPickArmor = false;
  }
}

TEST_F(HazardVolumesTest, AnyOtherBodyFallingIntoADeathVolumeIsSwitchedOff) {
  loadYard(volume(R"({"type": "InstantDeathCollider"})", 20) + R"(,
      {"name": "Crate", "position": [20, 6, 0], "components": [
        {"type": "RigidBody"}, {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]},
      {"name": "Post", "position": [20, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}}]})");
  // The crate's underside starts at y 5.75 and the volume's top is at y 3. At 9.81 m/s² that fall
  // takes about 0.75 s, so 1.5 s leaves time to spare. The post stands inside from the beginning.
  runSeconds(1.5f);
  EXPECT_FALSE(object("/Crate").activeSelf());
  EXPECT_TRUE(object("/Post").activeSelf()) << "no body, no fall";
}

// The steps share one scene and one collider, so each depends on the time and state left by the
// step before and their order matters.
TEST_F(HazardVolumesTest, ACrushVolumeCrushesOncePerStayAndReArmsASecondAfter) {
  loadYard(volume(R"({"type": "ElevatorCrushCollider"})", 20) + ", " + player(0));
  ElevatorCrushCollider& crush = *object("/Hazard").component<ElevatorCrushCollider>();
  struct Step {
    const char* what;
    float leaveAfter;  // seconds inside before stepping out again
    bool crushed;      // the next step in is deadly
  };
  // Counted from the first entry, the player leaves at about 0.6 s and is back at 0.7 s, too early
  // for a new crush. The long second stay puts the third entry at about 2.9 s, when the volume is
  // armed again.
  const Step steps[] = {
      {"the first time in", 0.5f, true},
      {"back in, having left within a second of the crush", 2, false},
      {"back in, having left more than a second after it", 0.1f, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Health is refilled at each step, so a death seen below belongs to this entry and not to an
    // earlier one.
    vitals().hitPoints = 100;
    moveTo("/FPS Player", 20);
    runSeconds(0.1f);
    EXPECT_EQ(vitals().hitPoints <= 0, s.crushed) << vitals().hitPoints;
    // True in the harmless step as well: the flag is still set from the first crush.
    EXPECT_TRUE(crush.fxPlayed);
    runSeconds(s.leaveAfter);
    moveTo("/FPS Player", 0);
    runSeconds(0.1f);
  }
}

TEST_F(HazardVolumesTest, TheShippedBurningPatchHurtsThePlayerStandingInItAndShowsItsFire) {
  // Captured before loading, so warnings raised while the yard loads or the patch is spawned count
  // too.
  LogCapture log;
  loadYard(player(0));
  SceneObject* original = engine.templates().get("DamageZone");
  ASSERT_NE(original, nullptr);
  SceneObject& patch = *engine.spawn(*original, Vec3{0, 0, 0}, kIdentity);
  const float before = vitals().hitPoints;
  runSeconds(1);
  // Only a loss is asked for, not an amount, so the template's damage can be tuned without
  // changing this test.
  EXPECT_LT(vitals().hitPoints, before);
  EXPECT_GT(patch.componentInChildren<ParticleSystem>()->particleCount(), 0) << "the flames";
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace rl::test
