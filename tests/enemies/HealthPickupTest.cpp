/*
 * Checks what using a medkit does to the player's health, the kit itself, its sound, the on-screen
 * notice and its minimap marker. Each test loads a fresh kit, sets the player's hit points and
 * calls PickUpItem directly instead of walking the player into it. Some effects show as soon as
 * the call returns, others only after a frame or a timed wait, so the order of the checks matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/HealthPickup.h"
#include "enemies/PickupFixture.h"
#include "offers/ExtraItemADs.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/ui/PanelSlide.h"

namespace rl::test {
namespace {

class HealthPickupTest : public PickupFixture {
 protected:
  // The maximum is fixed at 100 after loading, since the expected values rest on it: 50 + 25 gives
  // 75, while 90 + 25 would give 115 and stops at 100.
  void loadKit(bool withManager) {
    loadItems("", R"({"name": "Medkit", "template": "Medkit", "position": [0, 0.5, 2]})",
              withManager);
    vitals().maximumHitPoints = 100;
  }
  // Valid only while the kit is in the scene; a taken kit is gone after the next frame.
  HealthPickup& kit() { return *object("/Medkit").component<HealthPickup>(); }
  size_t markers() { return engine.service<Minimap>()->markerCount(); }
};

TEST_F(HealthPickupTest, AKitHealsAHurtPlayerAndStaysForOneAtFullHealth) {
  struct Case {
    const char* what;
    float hitPoints;
    float after;
    bool taken;
  };
  const Case cases[] = {
      {"at full health the kit stays", 100, 100, false},
      {"at 90 of 100 the heal stops at the maximum", 90, 100, true},
      {"at 50 it heals by healthToAdd", 50, 75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadKit(false);
    vitals().hitPoints = c.hitPoints;
    kit().PickUpItem(playerObject());
    engine.frame();
    EXPECT_EQ(vitals().hitPoints, c.after);
    EXPECT_EQ(engine.find("/Medkit") == nullptr, c.taken);
    EXPECT_EQ(soundsPlaying("foliage_rustle"), c.taken ? 1 : 0);
  }
}

TEST_F(HealthPickupTest, ATakenKitShowsTheHealthNoticeAndLeavesTheMinimap) {
  loadKit(true);
  ASSERT_EQ(markers(), 1u) << "the kit's marker";
  const PanelSlide& notice = *object("/GP_Manager").component<ExtraItemADs>()->healthFull.get();
  ASSERT_EQ(notice.state(), PanelSlide::State::Out);
  vitals().hitPoints = 40;
  kit().PickUpItem(playerObject());
  // Checked before a frame runs: the marker leaves the map within the call itself.
  EXPECT_EQ(markers(), 0u);
  engine.frame();
  EXPECT_NE(notice.state(), PanelSlide::State::Out);
}

// A kit that stays when used (removeOnUse off) shows what the mission's part does alone:
// only in a mission does the marker leave the map, its object a second later.
TEST_F(HealthPickupTest, OnlyInAMissionDoesAUsedKitTakeItsMarkerOffTheMap) {
  for (const bool inMission : {true, false}) {
    SCOPED_TRACE(inMission ? "in a mission" : "outside a mission");
    loadKit(false);
    kit().removeOnUse = false;
    PlayerPref::is_apply_chang = inMission;
    vitals().hitPoints = 40;
    kit().PickUpItem(playerObject());
    // Put back before the wait and the checks, as the flag is global. The icon still stays in the
    // second pass, so its value during the call is what decides.
    PlayerPref::is_apply_chang = true;
    EXPECT_EQ(vitals().hitPoints, 65);
    EXPECT_EQ(markers(), inMission ? 0u : 1u);
    runSeconds(0.9f);
    EXPECT_NE(engine.find("/Medkit/MapIcon"), nullptr);
    runSeconds(0.2f);
    EXPECT_EQ(engine.find("/Medkit/MapIcon") == nullptr, inMission);
    EXPECT_NE(engine.find("/Medkit"), nullptr) << "the kit stays";
  }
}

}  // namespace
}  // namespace rl::test
