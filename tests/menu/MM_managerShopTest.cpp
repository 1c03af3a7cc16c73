/*
 * Plays the shop as a player would: open it, select a gun or an item, press a button, confirm.
 * Each purchase is a two-step path, a first call that opens either a confirmation or the
 * lack-of-money window and a `Yes…` call that charges, and the tests probe both steps with exact
 * balances, repeated taps and money that vanishes in between. Results are read from the store, the
 * `PlayerPref` record and the widgets. Several tests loop over cases on one running menu, so they
 * put back the state that the previous case changed. The last test uses a save folder to check
 * what has reached the disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MM_managerFixture.h"
#include "platform/PlatformOptions.h"
#include "platform/core/Log.h"
#include "platform/host/HostTransport.h"
#include "support/TempFolder.h"

namespace rl::test {
namespace {

class MM_managerShopTest : public MM_managerFixture {
 protected:
  // The base constructor has booted the game by now. The menu starts before the test body runs, so
  // values a body stores take effect only when a later call reads them.
  MM_managerShopTest() { startMenu(); }

  /// Opens the shop on gun `gun`.
  void openOn(int gun) {
    // Opening selects gun 0 and refreshes the badges from the store; the wanted gun is selected
    // after that, or opening would replace the choice.
    menu->Open_Waapon();
    menu->SelectGun(gun);
  }
  bool badge(const std::vector<Ref<SceneObject>>& badges, int gun) {
    return shown(badges[static_cast<size_t>(gun)]);
  }
  std::string selector(const Ref<SceneObject>& button) {
    return button->component<Image>()->sprite;
  }
};

TEST_F(MM_managerShopTest, OpeningTheShopShowsGunZeroAndEachGunsOwnBadges) {
  // Written before `Open_Waapon`, which is what brings the stored ownership, level and bonus into
  // the widgets.
  own(5);
  prefs().setInt(StoredKeys::upgrade(0), 2);
  prefs().setInt(StoredKeys::plusRange(0), 10);
  setCash(640);
  menu->Open_Waapon();
  EXPECT_EQ(MM_manager::Gun_Num, 0);
  EXPECT_TRUE(menu->IsGunBuyed);
  EXPECT_EQ(menu->CurrentGun.get(), shop().Gun[0].get());
  EXPECT_TRUE(shown(shop().Gun[0]));
  // The catalogue holds this name in Chinese; the fixture boots in English, so the label must show
  // the translation.
  EXPECT_EQ(shop().TxtGunName->text, "Sniper");
  EXPECT_EQ(shop().TxtTotalDaller->text, "640");
  EXPECT_FLOAT_EQ(shop().slRange->value(), 70) << "base 60 and the stored bonus";
  EXPECT_FLOAT_EQ(shop().slUpgRange->value(), 90);
  EXPECT_EQ(menu->CurrentUpgradeGun_Level.get(), shop().CUpdrage[2].get())
      << "gun 0's own level, whatever the last gun of the list";
  // Level 2 picks the third entry of `upgradePrice`, 300.
  EXPECT_EQ(shop().CTxtupgradePrice->text, "300");
  EXPECT_FALSE(shown(shop().Buy));
  EXPECT_TRUE(shown(shop().upgrade));
  EXPECT_EQ(selector(shop().primary), "selected");
  EXPECT_EQ(selector(shop().secondary), "unselected");
  for (int gun = 0; gun < kGuns; ++gun) {
    SCOPED_TRACE(gun);
    // Guns 0 and 1 count as owned without a call of `own`; gun 5 was added above.
    const bool owned = gun <= 1 || gun == 5;
    EXPECT_EQ(badge(menu->WLock, gun), !owned);
    EXPECT_EQ(badge(menu->WPrice, gun), !owned);
    EXPECT_EQ(badge(menu->WPrimary, gun), gun == 0);
    EXPECT_EQ(badge(menu->WSeconary, gun), gun == 1);
    EXPECT_EQ(menu->WTextPrice[static_cast<size_t>(gun)]->text,
              std::to_string(shop().GunPrice[static_cast<size_t>(gun)]));
  }
  EXPECT_EQ(menu->Tutorial_Lock_gun2.get(), menu->WLock[1].get());

  menu->SelectGun(3);
  EXPECT_FALSE(menu->IsGunBuyed);
  EXPECT_TRUE(shown(shop().Buy));
  EXPECT_FALSE(shown(shop().upgrade));
  EXPECT_FALSE(shown(shop().primary));
  EXPECT_EQ(shop().txtCDollerBuy->text, "40");
  EXPECT_EQ(shop().TxtCMedalUpgrade->text, "50");
  EXPECT_TRUE(shown(shop().CMedal)) << "gun 3 is priced in medals";
  EXPECT_FALSE(shown(shop().CDoller));
  EXPECT_FALSE(shown(shop().Gun[0]));
  EXPECT_TRUE(shown(shop().Gun[3]));
}

struct Purchase {
  const char* why;
  int gun;
  int cash, medals;
  /// Balances changed after the confirmation opened, before it is pressed (-1: unchanged).
  int cashLater;
  // Whether the first press opens the confirmation; if not, the lack-of-money window must open
  // instead.
  bool offered;
  bool bought;
  int cashAfter, medalsAfter;
};

TEST_F(MM_managerShopTest, AGunIsBoughtOnlyWithWhatItCostsInItsOwnCurrency) {
  // A balance in the other currency must not help: 900 medals do not make up for one missing unit
  // of cash, and 900 in cash stay untouched when a gun is paid for in medals.
  for (const Purchase& c : {
           Purchase{"cash, exactly the price", 2, 500, 0, -1, true, true, 0, 0},
           Purchase{"cash, one short", 2, 499, 900, -1, false, false, 499, 900},
           Purchase{"medals, exactly the price", 3, 900, 40, -1, true, true, 900, 0},
           Purchase{"medals, one short", 3, 900, 39, -1, false, false, 900, 39},
           Purchase{"cash spent elsewhere while the offer was open", 2, 500, 0, 499, true, false,
                    499, 0},
       }) {
    SCOPED_TRACE(c.why);
    // Guns 2 and 3 each come up more than once, and an earlier case may have bought them, so
    // ownership is cleared before the shop is opened again.
    prefs().setInt(StoredKeys::isGunBuyed(c.gun), 0);
    setCash(c.cash);
    setMedals(c.medals);
    shop().LOfMondy->setActive(false);
    openOn(c.gun);
    menu->Buy_Gun();
    EXPECT_EQ(shown(shop().SWantoBuyGun), c.offered);
    EXPECT_EQ(shown(shop().LOfMondy), !c.offered);
    if (c.cashLater >= 0) {
      // Reproduces money lost between offer and confirmation: 500 was enough to open the window,
      // but at 499 the confirmation must check again and refuse.
      setCash(c.cashLater);
    }
    // The confirmation pressed twice.
    menu->YesBuyGun();
    // The first press closes the window, so the second must neither charge nor buy. In the cases
    // that were refused, both presses meet a closed window and must do nothing.
    menu->YesBuyGun();
    EXPECT_EQ(stored(StoredKeys::isGunBuyed(c.gun)), c.bought ? 1 : 0);
    EXPECT_EQ(stored(StoredKeys::TotalDoller), c.cashAfter);
    EXPECT_EQ(stored(StoredKeys::TotalMedal), c.medalsAfter);
    EXPECT_EQ(PlayerPref::TotalDoller, c.cashAfter);
    EXPECT_FALSE(shown(shop().SWantoBuyGun));
    EXPECT_EQ(shown(shop().Buy), !c.bought);
    EXPECT_EQ(badge(menu->WLock, c.gun), !c.bought);
    EXPECT_EQ(shown(shop().primary), c.bought);
  }
}

TEST_F(MM_managerShopTest, AGunOfferedForMedalsNeedsItsPriceInMedals) {
  setMedals(59);
  // Gun 6 costs 60 medals, so 59 is one short and 60 is exactly enough.
  openOn(6);
  menu->WeaponUpgrade(2);
  EXPECT_TRUE(shown(shop().LOfMondy));
  EXPECT_FALSE(shown(shop().SWantoBuyGun));
  setMedals(60);
  menu->WeaponUpgrade(2);
  EXPECT_TRUE(shown(shop().SWantoBuyGun));
  menu->YesUpdrage(2);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 60) << "confirming type 2 charges nothing";
}

TEST_F(MM_managerShopTest, WithoutANetworkTheVideoButtonOfACashPurchaseIsDimmed) {
  // A static flag; the fixture's constructor sets it back to true for the next test.
  MM_manager::networkReachable = false;
  // Both balances are ample, so a dimmed button can only come from the missing network and not
  // from a lack of money.
  setCash(5000);
  setMedals(5000);
  SceneObject& ads = *shop().SWantoBuyGun->findChild("Panel/ADS");
  // The medal gun goes first, while the button is still in its initial state; after the cash gun
  // it would already be dimmed.
  openOn(3);  // priced in medals: the button is left alone
  menu->Buy_Gun();
  EXPECT_TRUE(ads.component<Button>()->interactable());
  shop().SWantoBuyGun->setActive(false);
  openOn(2);
  menu->Buy_Gun();
  EXPECT_TRUE(shown(shop().SWantoBuyGun));
  EXPECT_FALSE(ads.component<Button>()->interactable());
  EXPECT_EQ(ads.component<Image>()->color, menu->ColorDark);
  EXPECT_EQ(ads.findChild("icon")->component<Image>()->color, menu->ColorLowAlpha);
}

struct UpgradeLine {
  const char* why;
  int gun;
  // The first upgrade adds no range, and each later one adds a third of the gap, cut to a whole
  // number. Gun 2 has (70 - 40) / 3 = 10 and stores 0, 10, 20, 30; gun 4 has (50 - 40) / 3 = 3 and
  // stores 0, 3, 6, 9.
  std::vector<int> plusRange;  // stored after each of the four upgrades
  // Because of the cut, gun 4 ends at 40 + 9 = 49, one short of its listed 50; gun 2 reaches its
  // full 70.
  int rangeShownAtTop;
};

TEST_F(MM_managerShopTest, AGunUpgradesInFourPaidStepsAndNoFurther) {
  for (const UpgradeLine& c : {UpgradeLine{"40 to 70: ten a level", 2, {0, 10, 20, 30}, 70},
                               UpgradeLine{"40 to 50: three a level", 4, {0, 3, 6, 9}, 49}}) {
    SCOPED_TRACE(c.why);
    own(c.gun);
    setCash(1000);  // 100 + 200 + 300 + 400
    openOn(c.gun);
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(level);
      EXPECT_TRUE(shown(shop().upgrade));
      menu->WeaponUpgrade(1);
      ASSERT_TRUE(shown(shop().SWantoUpgradeGun));
      // The window previews the range the gun will have after this upgrade. For gun 4 at level 1
      // that is 40 + 3 = 43, while the stored bonus is still 0.
      EXPECT_FLOAT_EQ(shop().slBPlusRange->value(), 40.0f + static_cast<float>(c.plusRange[level]));
      menu->YesUpdrage(1);
      menu->YesUpdrage(1);  // a second tap on a closed window
      EXPECT_EQ(stored(StoredKeys::upgrade(c.gun)), level + 1);
      EXPECT_EQ(stored(StoredKeys::plusRange(c.gun)), c.plusRange[static_cast<size_t>(level)]);
      EXPECT_EQ(menu->CurrentUpgradeGun_Level.get(),
                shop().CUpdrage[static_cast<size_t>(level + 1)].get());
    }
    // Nothing is left of the 1000, so the four steps were charged once each in spite of the double
    // taps.
    EXPECT_EQ(stored(StoredKeys::TotalDoller), 0);
    EXPECT_FALSE(shown(shop().upgrade)) << "hidden at level 4";
    EXPECT_FLOAT_EQ(shop().slRange->value(), static_cast<float>(c.rangeShownAtTop));

    // A fifth upgrade, even with the money and the window forced open, is refused.
    setCash(5000);
    menu->WeaponUpgrade(1);
    EXPECT_FALSE(shown(shop().SWantoUpgradeGun));
    // Opens the window by hand to reach `YesUpdrage` without the check made in `WeaponUpgrade`;
    // the confirmation has to enforce the top level itself.
    shop().SWantoUpgradeGun->setActive(true);
    menu->YesUpdrage(1);
    EXPECT_EQ(stored(StoredKeys::upgrade(c.gun)), 4);
    EXPECT_EQ(stored(StoredKeys::TotalDoller), 5000);
    // Closed again so that the next case does not find the window open before it has pressed
    // anything.
    shop().SWantoUpgradeGun->setActive(false);
  }
}

TEST_F(MM_managerShopTest, AnUpgradeIsPaidOnlyWithTheCashItCosts) {
  own(2);
  prefs().setInt(StoredKeys::upgrade(2), 1);  // the next costs 200
  setCash(199);
  openOn(2);
  menu->WeaponUpgrade(1);
  EXPECT_TRUE(shown(shop().LOfMondy));
  EXPECT_FALSE(shown(shop().SWantoUpgradeGun));
  setCash(200);
  menu->WeaponUpgrade(1);
  ASSERT_TRUE(shown(shop().SWantoUpgradeGun));
  // The offer was valid at 200; the confirmation must compare the price with the balance as it is
  // now, and leave both cash and level alone.
  setCash(150);  // spent elsewhere before the confirmation is pressed
  menu->YesUpdrage(1);
  EXPECT_EQ(stored(StoredKeys::TotalDoller), 150);
  EXPECT_EQ(stored(StoredKeys::upgrade(2)), 1);
  EXPECT_TRUE(shown(shop().LOfMondy));
}

struct CarryCase {
  const char* why;
  int gun;
  // Chooses the button to press: true for `Primary`, false for `Secondary`.
  bool asPrimary;
  int primaryAfter, secondaryAfter;
};

TEST_F(MM_managerShopTest, ThePrimaryAndSecondaryAreNeverTheSameGunNorOneNotOwned) {
  own(2);
  for (const CarryCase& c : {
           CarryCase{"the secondary made primary swaps them", 1, true, 1, 0},
           CarryCase{"the primary made secondary swaps them", 0, false, 1, 0},
           CarryCase{"the primary again changes nothing", 0, true, 0, 1},
           CarryCase{"a third gun as primary replaces only the primary", 2, true, 2, 1},
           CarryCase{"a third gun as secondary replaces only the secondary", 2, false, 0, 2},
           CarryCase{"a gun not owned is refused", 3, true, 0, 1},
           CarryCase{"a gun not owned is refused as secondary", 6, false, 0, 1},
       }) {
    SCOPED_TRACE(c.why);
    // Every case starts from gun 0 as primary and gun 1 as secondary. Store and record are set
    // together, so they agree whichever one the controller reads. Pressing primary on gun 1 then
    // has to give 1 and 0, a swap and not a duplicate.
    prefs().setInt(StoredKeys::Primary, 0);
    prefs().setInt(StoredKeys::Secandary, 1);
    PlayerPref::primarygun = 0;
    PlayerPref::secondarygun = 1;
    openOn(c.gun);
    // Starts capturing after the shop is open, so the count below covers just the button press.
    LogCapture log;
    if (c.asPrimary) {
      menu->Primary();
    } else {
      menu->Secondary();
    }
    EXPECT_EQ(PlayerPref::primarygun, c.primaryAfter);
    EXPECT_EQ(PlayerPref::secondarygun, c.secondaryAfter);
    EXPECT_EQ(stored(StoredKeys::Primary), c.primaryAfter);
    EXPECT_EQ(stored(StoredKeys::Secandary), c.secondaryAfter);
    for (int gun = 0; gun < kGuns; ++gun) {
      EXPECT_EQ(badge(menu->WPrimary, gun), gun == c.primaryAfter) << gun;
      EXPECT_EQ(badge(menu->WSeconary, gun), gun == c.secondaryAfter) << gun;
    }
    // Guns 3 and 6 are the ones not owned here. Refusing them writes one log line; an accepted or
    // unchanged choice writes none.
    EXPECT_EQ(log.lines().size(), c.gun >= 3 ? 1u : 0u);
  }
}

TEST_F(MM_managerShopTest, TheFirstVisitToTheGrenadePageStartsBothItemsAtLevelOne) {
  setMedals(1000);
  // The missing key is what makes this the first visit; the page must then store level 1 for both
  // items, although only the grenade's is opened.
  EXPECT_FALSE(prefs().hasKey(StoredKeys::UpgradeGrenade));
  menu->Open_Waapon();
  menu->openOtherItem("grenade");
  EXPECT_EQ(stored(StoredKeys::UpgradeGrenade), 1);
  EXPECT_EQ(stored(StoredKeys::UpgradeArmor), 1);
  EXPECT_EQ(shop().TxtGunName->text, "Grenade");
  EXPECT_FALSE(shown(shop().CSliders));
  EXPECT_FALSE(shown(menu->CurrentGun));
  EXPECT_TRUE(shown(shop().CGarnade));
  EXPECT_TRUE(shown(shop().BtnOtherItem));
  EXPECT_FALSE(shown(shop().BtnGuns));
  int medals = 1000;
  // Starts at 1 because the items do. The prices are 10, 20 and 30, so the medals go from 1000 to
  // 990, 970 and 940.
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(shown(shop().ItemUpgrade));
    EXPECT_EQ(shop().ItemUpgrade->findChild("price")->component<Text>()->text,
              std::to_string(shop().OtherItemPrice[static_cast<size_t>(level)]));
    menu->ItemUpgrade();
    ASSERT_TRUE(shown(shop().SWantoUpgradeItem));
    menu->YesUpgradeItem();
    // The repeated tap finds the window closed; a second charge or level would show in the two
    // checks below.
    menu->YesUpgradeItem();
    medals -= shop().OtherItemPrice[static_cast<size_t>(level)];
    EXPECT_EQ(stored(StoredKeys::UpgradeGrenade), level + 1);
    EXPECT_EQ(stored(StoredKeys::TotalMedal), medals);
  }
  EXPECT_FALSE(shown(shop().ItemUpgrade)) << "hidden at level 4";
  menu->ItemUpgrade();
  EXPECT_FALSE(shown(shop().SWantoUpgradeItem));
  EXPECT_EQ(stored(StoredKeys::UpgradeArmor), 1) << "the armour keeps its own level";

  menu->openOtherItem("armor");
  EXPECT_TRUE(shown(shop().ItemUpgrade));
  EXPECT_TRUE(shown(shop().CArmor));
  EXPECT_FALSE(shown(shop().CGarnade));
  // The armour is still at level 1, whose step costs 10, so 9 is one short.
  setMedals(9);  // the next armour level costs 10
  menu->ItemUpgrade();
  EXPECT_TRUE(shown(shop().LOfMondy));
  EXPECT_FALSE(shown(shop().SWantoUpgradeItem));
}

struct ItemPurchase {
  const char* why;
  const char* item;
  // The listed price sets the cash needed, with 100 as the least, but the charge is 100 in either
  // case. Listed at 120, a grenade bought with 120 leaves 20; listed at 50, it is refused with 99
  // and leaves 0 of 100.
  int priceField;
  int cash;
  bool bought;
  int cashAfter;
};

TEST_F(MM_managerShopTest, AGrenadeOrArmourCostsAHundredAndNeedsAtLeastThat) {
  for (const ItemPurchase& c : {
           ItemPurchase{"grenade, exactly the price", "grenade", 120, 120, true, 20},
           ItemPurchase{"grenade, one short", "grenade", 120, 119, false, 119},
           ItemPurchase{"grenade priced below what it charges", "grenade", 50, 99, false, 99},
           ItemPurchase{"grenade priced below, a hundred in hand", "grenade", 50, 100, true, 0},
           ItemPurchase{"armour, exactly the price", "armor", 150, 150, true, 50},
           ItemPurchase{"armour, one short", "armor", 150, 149, false, 149},
       }) {
    SCOPED_TRACE(c.why);
    const bool grenade = std::string(c.item) == "grenade";
    (grenade ? shop().grenadePrice : shop().ArmorPrice) = c.priceField;
    const std::string& countKey = grenade ? StoredKeys::TotalGarnade : StoredKeys::TotalArmor;
    // Starting from 2 shows that a purchase adds to the stored count: 3 after a purchase, 2 after
    // a refusal.
    prefs().setInt(countKey, 2);
    setCash(c.cash);
    shop().LOfMondy->setActive(false);
    menu->Open_Waapon();
    menu->openOtherItem(c.item);
    menu->Buy_OtherItem();
    EXPECT_EQ(shown(shop().SWantoBuyOtherItem), c.bought);
    EXPECT_EQ(shown(shop().LOfMondy), !c.bought);
    menu->YesBuyOtherItem();
    menu->YesBuyOtherItem();
    EXPECT_EQ(stored(StoredKeys::TotalDoller), c.cashAfter);
    EXPECT_EQ(stored(countKey), c.bought ? 3 : 2);
    if (c.bought) {
      EXPECT_EQ((grenade ? shop().TxtTotalGarnade : shop().TxtTotalArmor)->text, "3");
    }
    EXPECT_FALSE(shown(shop().SWantoBuyOtherItem));
  }
}

TEST_F(MM_managerShopTest, AWatchedVideoGrantsOneItemHoweverOftenItsAnswerArrives) {
  prefs().setInt(StoredKeys::TotalGarnade, 4);
  menu->Open_Waapon();
  menu->openOtherItem("grenade");
  // Opened by hand so that the check further down can see the grant close it.
  shop().SWantoBuyOtherItem->setActive(true);
  menu->VideoGrenade();
  EXPECT_EQ(host().calls().back().method, "showRewardVideo");
  // The host is left without an answer for 30 frames; asking for a video must not grant anything
  // by itself.
  engine.runFrames(30);
  EXPECT_EQ(stored(StoredKeys::TotalGarnade), 4) << "nothing before the video is watched";
  // Meanwhile a grenade bought with cash: the grant adds to it.
  prefs().setInt(StoredKeys::TotalGarnade, 5);
  host().answer(HostAnswerNames::kVideoSuccess);
  // Sends the same answer twice within one frame and once more after the grant. The count must be
  // 5 + 1 = 6: one grant for the three answers, added to the count as stored at that moment and
  // not to the 4 from the time of the request.
  host().answer(HostAnswerNames::kVideoSuccess);
  engine.runFrames(2);
  host().answer(HostAnswerNames::kVideoSuccess);
  engine.runFrames(2);
  EXPECT_EQ(stored(StoredKeys::TotalGarnade), 6);
  EXPECT_EQ(PlayerPref::TotalGrenade, 6);
  EXPECT_EQ(shop().TxtTotalGarnade->text, "6");
  EXPECT_FALSE(shown(shop().SWantoBuyOtherItem));

  // A new request can be granted again, and its answer must go to the armour alone: the grenades
  // stay at 6.
  menu->VideoArmor();
  host().answer(HostAnswerNames::kVideoSuccess);
  engine.runFrames(2);
  EXPECT_EQ(stored(StoredKeys::TotalArmor), 1);
  EXPECT_EQ(stored(StoredKeys::TotalGarnade), 6);
}

/// The game on a save file of its own.
struct SaveFolder {
  // Held in a base class listed before the fixture, because bases are constructed in that order:
  // the folder must exist when its path is passed to `MM_managerFixture`. It is also destroyed
  // after the fixture, so the engine does not outlive its save folder.
  TempFolder folder{"mm-manager-save"};
};
class MM_managerSaveTest : public SaveFolder, public MM_managerFixture {
 protected:
  MM_managerSaveTest() : MM_managerFixture(folder.path()) { startMenu(); }
  /// The save file as another run of the game would find it now.
  int onDisk(const std::string& key) {
    PlatformOptions options;
    options.saveDir = folder.path();
    // A second `Prefs` on the same folder reads what has been written out, so a value held only in
    // the running game's memory does not count.
    Prefs other(Prefs::openStorage(options));
    return other.getInt(key);
  }
};

// No frame runs between a tap and its check, so the tap itself must do the saving. Cash goes from
// 2000 to 1500 for the gun, 1400 for its upgrade and 1300 for the armour; medals go from 100 to 90
// for the armour's step from level 1 to 2.
TEST_F(MM_managerSaveTest, EveryPurchaseIsInTheSaveFileWhenItsTapReturns) {
  setCash(2000);
  setMedals(100);
  menu->Open_Waapon();
  menu->SelectGun(2);
  menu->Buy_Gun();
  menu->YesBuyGun();
  EXPECT_EQ(onDisk(StoredKeys::isGunBuyed(2)), 1);
  EXPECT_EQ(onDisk(StoredKeys::TotalDoller), 1500);
  menu->WeaponUpgrade(1);
  menu->YesUpdrage(1);
  EXPECT_EQ(onDisk(StoredKeys::upgrade(2)), 1);
  EXPECT_EQ(onDisk(StoredKeys::TotalDoller), 1400);
  menu->Secondary();
  EXPECT_EQ(onDisk(StoredKeys::Secandary), 2);
  menu->openOtherItem("armor");
  menu->Buy_OtherItem();
  menu->YesBuyOtherItem();
  EXPECT_EQ(onDisk(StoredKeys::TotalArmor), 1);
  EXPECT_EQ(onDisk(StoredKeys::TotalDoller), 1300);
  menu->ItemUpgrade();
  menu->YesUpgradeItem();
  EXPECT_EQ(onDisk(StoredKeys::UpgradeArmor), 2);
  EXPECT_EQ(onDisk(StoredKeys::TotalMedal), 90);
  // Nothing may be left waiting for a later save once the last tap has returned.
  EXPECT_EQ(prefs().unsavedCount(), 0u);
}

}  // namespace
}  // namespace rl::test
