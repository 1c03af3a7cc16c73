/*
 * Plays out picking a gun up from the ground against the player's inventory. A test loads a range
 * with one pick-up in it, sets carried flags, ammo or limits straight on the weapon slots, calls
 * `PickUpItem`, then lets the engine run before it compares slots, totals and the scene. Since the
 * flags are written directly, `UpdateTotalWeapons` has to follow them, or the inventory would
 * decide on a stale count.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/WeaponPickup.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponFixture.h"

namespace rl::test {
namespace {

class WeaponPickupTest : public WeaponFixture {
 protected:
  /// The range with a gun pick-up for inventory index `number` lying ahead.
  void loadWithPickup(int number, int gunSlot = 3) {
    // The number is spliced into the scene text, so the closing piece has to end the fields, the
    // component, the component list and the object, in that order.
    loadRange("",
              R"({"name": "Pickup", "tag": "Usable", "position": [0, 0.5, 2],
        "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.8]}},
                       {"type": "WeaponPickup", "fields": {"weaponNumber": )" +
                  std::to_string(number) + "}}]}",
              false, gunSlot);
  }
  PlayerWeapons& inventory() { return *object("/Main Camera/Weapons").component<PlayerWeapons>(); }
  WeaponBehavior& slot(int index) { return *inventory().weaponBehaviorAt(index); }
};

TEST_F(WeaponPickupTest, TakingAGunFillsTheInventoryOrItsMagazine) {
  struct Case {
    const char* what;
    bool carried;
    int ammo;
    int ammoAfter;
    bool taken;
  };
  // A magazine here is 30 rounds: 100 becomes 130, while 990 would become 1020 and is held at 999.
  // At 999 nothing can be added, so the pick-up stays.
  const Case cases[] = {
      {"a gun not carried joins the inventory", false, 100, 100, true},
      {"a carried gun takes a magazine", true, 100, 130, true},
      {"a magazine tops up to the most it holds", true, 990, 999, true},
      {"a carried gun at its most leaves the pick-up lying", true, 999, 999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadWithPickup(3);
    WeaponBehavior& rifle = slot(3);
    rifle.haveWeapon = c.carried;
    rifle.ammo = c.ammo;
    inventory().UpdateTotalWeapons();
    object("/Pickup").component<WeaponPickup>()->PickUpItem();
    // The scene is searched after a whole frame, so a removal carried out during that frame still
    // counts as taken.
    engine.frame();
    EXPECT_TRUE(rifle.haveWeapon);
    EXPECT_EQ(rifle.ammo, c.ammoAfter);
    EXPECT_EQ(engine.find("/Pickup") == nullptr, c.taken);
    EXPECT_EQ(inventory().totalWeapons, 1);
  }
}

TEST_F(WeaponPickupTest, AFullInventorySwapsTheGunInHand) {
  loadWithPickup(2);
  WeaponBehavior& offered = slot(2);
  offered.unarmed = false;
  offered.haveWeapon = false;
  WeaponBehavior& inHand = slot(3);
  ASSERT_EQ(inventory().currentWeapon, 3);
  // One gun carried with room for one makes the inventory full, which forces a swap instead of an
  // addition.
  inventory().maxWeapons = 1;
  inventory().UpdateTotalWeapons();
  ASSERT_EQ(inventory().totalWeapons, 1);
  object("/Pickup").component<WeaponPickup>()->PickUpItem();
  runSeconds(2);
  EXPECT_FALSE(inHand.haveWeapon) << "the gun in hand was dropped";
  EXPECT_TRUE(offered.haveWeapon);
  EXPECT_EQ(inventory().totalWeapons, 1);
  EXPECT_EQ(inventory().currentWeapon, 2);
  EXPECT_EQ(engine.find("/Pickup"), nullptr);
}

TEST_F(WeaponPickupTest, AFullInventoryWithAGunInHandThatStaysSwapsTheNextDroppableOne) {
  loadWithPickup(3, 4);
  WeaponBehavior& carried = slot(2);
  carried.unarmed = false;
  carried.haveWeapon = true;
  WeaponBehavior& offered = slot(3);
  offered.unarmed = false;
  offered.haveWeapon = false;
  WeaponBehavior& inHand = slot(4);
  // Slots 2 and 4 are carried and fill the limit of two. The gun in slot 4 can't be dropped and
  // slot 3 isn't carried, so the search from 4 wraps round to slot 2.
  inHand.droppable = false;
  ASSERT_EQ(inventory().currentWeapon, 4);
  inventory().maxWeapons = 2;
  inventory().UpdateTotalWeapons();
  ASSERT_EQ(inventory().totalWeapons, 2);
  object("/Pickup").component<WeaponPickup>()->PickUpItem();
  runSeconds(2);
  EXPECT_FALSE(carried.haveWeapon) << "searched upward from the gun in hand, wrapping round";
  EXPECT_TRUE(inHand.haveWeapon);
  EXPECT_TRUE(offered.haveWeapon);
  EXPECT_EQ(inventory().totalWeapons, 2);
  EXPECT_EQ(inventory().currentWeapon, 3) << "the new gun is drawn";
}

}  // namespace
}  // namespace rl::test
