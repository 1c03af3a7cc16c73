/*
 * Drives the ray a player looks along, and the use control, through small scenes of pick-ups and a
 * trapped crate. A scene is loaded with its object off to one side, the opening draw is run out,
 * and the object is then moved into view so that the frames stepped next are the first to see it.
 * Results are read from the player's vitals, from the reticle and from whether the object can
 * still be found by path. The kit's message test skips the ray and sends the pick-up message
 * directly.
 */
#include <gtest/gtest.h>

#include "enemies/AmmoPickup.h"
#include "enemies/HealthPickup.h"
#include "enemies/MonsterItemTrap.h"
#include "platform/ui/Image.h"
#include "player/PlayerFixture.h"

namespace rl::test {
namespace {

/// The level opens with the first weapon being drawn, and nothing is used meanwhile: the
/// things to look at are put in view once the weapon is in hand.
class FPSPlayerUseRayTest : public PlayerFixture {
 protected:
  /// Runs out the opening draw and moves `name` where the camera (at 1.6 m, looking along
  /// +Z) looks at it from `distance` metres.
  void bringIntoView(const char* name, float distance) {
    runSeconds(0.9f);
    object(std::string("/") + name).transform().setPosition(Vec3{0, 1.6f, distance});
  }
};

/// A box beside the view, to be brought into it.
std::string boxAside(const char* name, const char* tag, const char* component) {
  // The box starts 3 m to the side at camera height, so moving it into view needs no change of y.
  // Distances are to its centre: at 1.5 m the near face of the 0.5 m cube is 1.25 m away.
  return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag +
         R"(", "position": [3, 1.6, 0], "components": [{"type": "BoxCollider",
          "fields": {"size": [0.5, 0.5, 0.5]}}, {"type": ")" +
         component + R"("}]})";
}

// One row per way of looking; `collected` decides the expected hit points, reticle and presence of
// the kit together.
struct LookCase {
  const char* what;
  float distance;
  const char* tag;
  bool collected;
};

TEST_F(FPSPlayerUseRayTest, LookingAtAHealthKitWithinReachCollectsIt) {
  const LookCase cases[] = {
      {"within reach", 1.5f, "Usable", true},
      {"out of reach", 3, "Usable", false},
      {"not usable", 1.5f, "Untagged", false},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading again for each row puts the player back at 50 hit points and brings a fresh kit.
    loadRange(R"("hitPoints": 50)", boxAside("Medkit", c.tag, "HealthPickup"));
    bringIntoView("Medkit", c.distance);
    engine.frame();
    EXPECT_EQ(vitals().hitPoints, c.collected ? 75 : 50) << "collected in the first frame";
    EXPECT_EQ(vitals().reticle->color.a, c.collected ? 0.5f : 0) << "the pick-up reticle";
    engine.frame();
    // Removal is checked after a second frame, not in the one that heals. The same frame shows
    // that the kit heals once: 50 + 25 stays 75 and does not become 100.
    EXPECT_EQ(engine.find("/Medkit") == nullptr, c.collected);
    EXPECT_EQ(vitals().hitPoints, c.collected ? 75 : 50) << "once";
    EXPECT_EQ(vitals().reticle->color.a, 0) << "the aiming reticle is back";
  }
}

TEST_F(FPSPlayerUseRayTest, LookingAtAmmunitionTakesItAway) {
  loadRange("", boxAside("Rounds", "Usable", "AmmoPickup"));
  bringIntoView("Rounds", 1.5f);
  engine.frame();
  engine.frame();
  EXPECT_EQ(engine.find("/Rounds"), nullptr);
}

TEST_F(FPSPlayerUseRayTest, NoPickUpWhileSprintingOrJustAfter) {
  loadRange(R"("hitPoints": 50)", boxAside("Medkit", "Usable", "HealthPickup"));
  runSeconds(0.9f);
  // The flag is set by hand, so no stick or stamina is involved. The stop time must be stamped as
  // well, because the wait after a sprint is measured from it: 0.3 s later the kit is still
  // refused, and at 0.5 s it has been taken.
  walker().sprintActive = true;
  object("/Medkit").transform().setPosition(Vec3{0, 1.6f, 1.5f});
  engine.frame();
  walker().sprintActive = false;
  walker().sprintStopTime = static_cast<float>(engine.time().time);
  runSeconds(0.3f);
  EXPECT_EQ(vitals().hitPoints, 50);
  runSeconds(0.2f);
  EXPECT_EQ(vitals().hitPoints, 75);
}

TEST_F(FPSPlayerUseRayTest, TheUseMessageNamesThePlayerAKitHeals) {
  // The kit has no collider and no tag, so the ray cannot be what collects it.
  loadRange(R"("hitPoints": 50)", R"({"name": "Medkit", "components": [{"type": "HealthPickup",
                    "fields": {"healthToAdd": 10}}]})");
  LogCapture log;
  EXPECT_EQ(engine.send(object("/Medkit"), "PickUpItem", std::string("/Nobody")), 1);
  EXPECT_EQ(log.count("no player object \"/Nobody\" to heal"), 1);
  EXPECT_EQ(vitals().hitPoints, 50);
  // This send also shows that the refused one left the kit in place. The kit's own 10 is added: 50
  // + 10 = 60.
  EXPECT_EQ(engine.send(object("/Medkit"), "PickUpItem", std::string("/FPS Player")), 1);
  EXPECT_EQ(vitals().hitPoints, 60);
  EXPECT_EQ(engine.find("/Medkit"), nullptr);
}

TEST_F(FPSPlayerUseRayTest, UsingATrappedCrateWakesTheSoldiersItHides) {
  loadRange("", R"({"name": "Crate", "tag": "Usable", "position": [3, 1.6, 0], "components": [
                      {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
                      {"type": "MonsterItemTrap", "fields": {"npcsToTrigger": ["/Sleeper"]}}]},
                    {"name": "Sleeper"})");
  bringIntoView("Crate", 1.5f);
  engine.frame();
  EXPECT_FALSE(object("/Sleeper").activeSelf()) << "looking is not using";
  // The control is held for a single frame, and one more frame passes before the sleeper is
  // checked.
  controls().useHold = true;
  engine.frame();
  controls().useHold = false;
  engine.frame();
  EXPECT_TRUE(object("/Sleeper").activeSelf());
}

}  // namespace
}  // namespace rl::test
