/*
 * Checks what eating or drinking does to the player's meter and hit points, which sound is played,
 * and whether the item disappears. The food pack and the canteen follow the same rules, so one
 * table runs against both, with the meter, the in-use switch and the expected sound chosen by the
 * item. The yard is loaded again for each case, since an item that was taken is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/DrinkPickup.h"
#include "enemies/FoodPickup.h"
#include "enemies/PickupFixture.h"

namespace rl::test {
namespace {

/// The ration pack (hunger) and the canteen (thirst) from their templates.
class RationPickupTest : public PickupFixture {
 protected:
  void loadRations() {
    loadItems("", R"({"name": "Food", "template": "Food", "position": [1, 0.5, 2]},
                    {"name": "Drink", "template": "Drink", "position": [-1, 0.5, 2]})");
  }
};

TEST_F(RationPickupTest, ARationLowersItsMeterAndHealsWhatIsMissing) {
  struct Case {
    const char* what;
    bool meterInUse;
    float meter;
    float hitPoints;
    float meterAfter;
    float hitPointsAfter;
    bool taken;
  };
  // From 40 the meter drops 15 to 25 and the hit points go from 80 to 85. Both results are
  // clamped: 10 - 15 gives 0, and 98 + 5 gives 100. An item is refused when the meter is empty or
  // not in use, even with hit points missing.
  const Case cases[] = {
      {"a meter of 40 loses 15 and 5 hit points come back", true, 40, 80, 25, 85, true},
      {"the meter stops at 0", true, 10, 80, 0, 85, true},
      {"the heal stops at the maximum", true, 40, 98, 25, 100, true},
      {"an empty meter leaves the item lying", true, 0, 80, 0, 80, false},
      {"without the meter the item is left lying", false, 40, 80, 40, 80, false},
  };
  for (const bool food : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(food ? "food: " : "drink: ") + c.what);
      loadRations();
      vitals().maximumHitPoints = 100;
      vitals().hitPoints = c.hitPoints;
      (food ? vitals().usePlayerHunger : vitals().usePlayerThirst) = c.meterInUse;
      // A reference to the live field, so the check after the pickup reads the new value.
      float& meter = food ? vitals().hungerPoints : vitals().thirstPoints;
      meter = c.meter;
      PlayerPref::IsSoundOn = false;  // these items are heard whatever the setting
      if (food) {
        object("/Food").component<FoodPickup>()->PickUpItem();
      } else {
        object("/Drink").component<DrinkPickup>()->PickUpItem();
      }
      // Switched back before the checks, because the setting is static and would carry over to
      // other tests.
      PlayerPref::IsSoundOn = true;
      EXPECT_EQ(meter, c.meterAfter);
      EXPECT_EQ(vitals().hitPoints, c.hitPointsAfter);
      EXPECT_EQ(soundsPlaying(food ? "foliage_rustle" : "footstep_water"), c.taken ? 1 : 0);
      EXPECT_EQ(soundsPlaying("dry_fire"), c.taken ? 0 : 1) << "the full sound";
      // The item is looked up only after a frame has passed, which gives its removal time to take
      // effect.
      engine.frame();
      EXPECT_EQ(engine.find(food ? "/Food" : "/Drink") == nullptr, c.taken);
    }
  }
}

}  // namespace
}  // namespace rl::test
