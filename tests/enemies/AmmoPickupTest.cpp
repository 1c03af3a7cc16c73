/*
 * Checks what an ammunition box does when picked up: it fills the reserve of the gun in hand up to
 * its maximum, updates the HUD and the sound, and then disappears or returns to the object pool.
 * Each test loads a gun with a known reserve, calls PickUpItem directly and compares the gun, the
 * PlayerPref record and the box itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/AmmoPickup.h"
#include "enemies/PickupFixture.h"
#include "platform/ui/Text.h"

namespace rl::test {
namespace {

class AmmoPickupTest : public PickupFixture {
 protected:
  /// An ammunition box 2 m ahead, placed for the weapon of inventory index `placedFor`.
  static std::string box(int placedFor, int rounds) {
    // The two numbers are spliced between pieces of raw JSON, so the braces closing the last piece
    // must match those opened in the first.
    return R"({"name": "AmmoBox", "template": "AmmoBox", "position": [0, 0.5, 2],
        "components": [{"type": "AmmoPickup", "fields": {"weaponNumber": )" +
           std::to_string(placedFor) + R"(, "ammoToAdd": )" + std::to_string(rounds) + "}}]}";
  }
  AmmoPickup& rounds() { return *object("/AmmoBox").component<AmmoPickup>(); }
};

TEST_F(AmmoPickupTest, TheRoundsGoToTheGunInHandWhateverTheBoxWasPlacedFor) {
  struct Case {
    const char* what;
    int ammo;
    int ammoAfter;
    bool taken;
  };
  // With 30 rounds in the box, 100 becomes 130, while 190 would become 220 and is cut to 200. A
  // full gun takes nothing, so the box must stay.
  const Case cases[] = {
      {"the reserve grows by the box's rounds", 100, 130, true},
      {"up to the most the gun holds", 190, 200, true},
      {"a gun at its most leaves the box lying", 200, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pistol in hand sits at index 2; the box was placed for the rifle at 4.
    loadItems(R"("ammo": )" + std::to_string(c.ammo) + R"(, "maxAmmo": 200)", box(4, 30), false, 2);
    ASSERT_EQ(PlayerPref::CurrentGunIndex, 2);
    rounds().PickUpItem();
    engine.frame();
    EXPECT_EQ(gun().ammo, c.ammoAfter);
    EXPECT_EQ(engine.find("/AmmoBox") == nullptr, c.taken);
    EXPECT_EQ(PlayerPref::Ammo, c.ammoAfter) << "the record shows the reserve";
  }
}

TEST_F(AmmoPickupTest, TheHudsMagazineNoticeShowsTheNewReserveAndTheSoundFollowsTheSetting) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    loadItems(R"("ammo": 100, "maxAmmo": 200, "bulletsLeft": 12)", box(3, 30), true);
    PlayerPref::IsSoundOn = soundOn;
    rounds().PickUpItem();
    // The 12 rounds in the magazine are untouched; only the reserve rises, from 100 to 130.
    EXPECT_EQ(hud("TxtAmo").component<Text>()->text, "12/130");
    EXPECT_EQ(soundsPlaying("reload_mag_in"), soundOn ? 1 : 0);
    // The setting is static and would otherwise stay off for the tests that run later.
    PlayerPref::IsSoundOn = true;
  }
}

TEST_F(AmmoPickupTest, ABoxFromThePoolGoesBackWithTheBulletMarksStuckToIt) {
  loadItems(R"("ammo": 100, "maxAmmo": 300)", "");
  SceneObject& item = *pool().SpawnPooledObjs(2, Vec3{0, 0.5f, 2}, Quat{1, 0, 0, 0});
  // Names the pool entry the box was spawned from, the same index 2 as in the call above.
  item.component<AmmoPickup>()->objectPoolIndex = 2;
  SceneObject& mark = stickMarkTo(item);
  engine.frame();
  item.component<AmmoPickup>()->PickUpItem();
  engine.frame();
  EXPECT_EQ(gun().ammo, 130) << "the template's 30 rounds";
  EXPECT_FALSE(item.activeSelf());
  EXPECT_EQ(item.transform().parent(), &object("/ObjectPool").transform());
  EXPECT_FALSE(mark.activeSelf());
  EXPECT_EQ(mark.transform().parent(), &object("/ObjectPool").transform());

  // Handed out again, the box serves afresh.
  SceneObject& again = *pool().SpawnPooledObjs(2, Vec3{0, 0.5f, 2}, Quat{1, 0, 0, 0});
  // Getting the very same object back is what makes the second pickup a test of reuse: 130 + 30 =
  // 160.
  ASSERT_EQ(&again, &item);
  engine.frame();
  again.component<AmmoPickup>()->PickUpItem();
  EXPECT_EQ(gun().ammo, 160);
}

}  // namespace
}  // namespace rl::test
