/*
 * Drives the menu component from outside and checks what it leaves in three places: the saved
 * store, the static values of PlayerPref, and the text or visibility of scene widgets. A test of
 * what the menu loads fills the store before startMenu, while a test of a later action changes it
 * afterwards. Balances change at once but their labels may count towards them, so settle comes
 * before a counting label's final value is checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menu/MM_managerFixture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/ui/Tweens.h"

namespace rl::test {
namespace {

using MM_managerMenuTest = MM_managerFixture;

// Missions are counted from 0 here, so the mission that OpenLevel calls 3 is entry 2. The entry
// must have a child of that name, as the found pointer is dereferenced directly.
SceneObject& entryChild(MM_manager& m, int mission, const char* child) {
  return *m.OBLevelselection.LevelSelectionO[static_cast<size_t>(mission)]->findChild(child);
}
std::string starPicture(MM_manager& m, int mission) {
  return entryChild(m, mission, "Stars").component<Image>()->sprite;
}

TEST_F(MM_managerMenuTest, AFirstRunUnlocksOneMissionOwnsTwoGunsAndCarriesThem) {
  startMenu();
  EXPECT_EQ(stored(StoredKeys::TotalUnlockLevels), 1);
  EXPECT_EQ(menu->total_level_unlock, 1);
  EXPECT_EQ(stored(StoredKeys::TutotialComplete), 1);
  EXPECT_EQ(stored(StoredKeys::isGunBuyed(0)), 1);
  EXPECT_EQ(stored(StoredKeys::isGunBuyed(1)), 1);
  EXPECT_FALSE(prefs().hasKey(StoredKeys::isGunBuyed(2)));
  EXPECT_EQ(stored(StoredKeys::Primary), 0);
  EXPECT_EQ(stored(StoredKeys::Secandary), 1);
  EXPECT_EQ(PlayerPref::primarygun, 0);
  EXPECT_EQ(PlayerPref::secondarygun, 1) << "the record's start value 2 gives way to the store";
  EXPECT_EQ(PlayerPref::TotalDoller, 0);
  EXPECT_EQ(PlayerPref::TotalMedal, 0);
  EXPECT_EQ(menu->OBMenu.TxtCash->text, "0");
  EXPECT_EQ(menu->OBQuest.TxtMedal->text, "0");

  // An assertion rather than an expectation, since the loop below indexes the list up to kMissions
  // and would read past a shorter one.
  ASSERT_EQ(menu->OBLevelselection.LoadingSlder.size(), static_cast<size_t>(kMissions));
  for (int i = 0; i < kMissions; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored(StoredKeys::star(i)), 2) << "a missing star value is created as 2";
    const Slider* bar = menu->OBLevelselection.LoadingSlder[static_cast<size_t>(i)].get();
    EXPECT_EQ(bar, entryChild(*menu, i, "Slider").component<Slider>());
    EXPECT_FALSE(entryChild(*menu, i, "Slider").activeSelf());
    EXPECT_EQ(entryChild(*menu, i, "Lock").activeSelf(), i > 0);
    EXPECT_EQ(starPicture(*menu, i), i == 0 ? "star2" : "star0");
  }
  // Names and tasks in the player's language.
  EXPECT_EQ(entryChild(*menu, 0, "LevelName").component<Text>()->text,
            Localization::Get("自杀工厂"));
  // Without this check the comparison above would also pass if Get simply handed its key back.
  EXPECT_NE(Localization::Get("自杀工厂"), "自杀工厂") << "the English table names mission 1";
  EXPECT_EQ(entryChild(*menu, 1, "TargetTask").component<Text>()->text, "T2");
}

TEST_F(MM_managerMenuTest, StoredStarsAndUnlocksAreShownAsTheyStand) {
  // Three unlocked missions open entries 0 to 2, which makes entry 3 the first locked one. No star
  // is stored for entry 2, so it gets the created value and shows star2.
  prefs().setInt(StoredKeys::TotalUnlockLevels, 3);
  prefs().setInt(StoredKeys::star(0), 0);
  prefs().setInt(StoredKeys::star(1), 1);
  prefs().setInt(StoredKeys::star(3), 3);
  prefs().setInt(StoredKeys::Primary, 4);
  prefs().setInt(StoredKeys::Secandary, 2);
  setCash(250);
  setMedals(7);
  prefs().setInt(StoredKeys::TotalGarnade, 3);
  startMenu();
  EXPECT_EQ(starPicture(*menu, 0), "star0");
  EXPECT_EQ(starPicture(*menu, 1), "star1");
  EXPECT_EQ(starPicture(*menu, 2), "star2");
  EXPECT_EQ(starPicture(*menu, 3), "star0") << "locked: no stars whatever is stored";
  // Hiding the stars of a locked mission must not change its saved 3.
  EXPECT_EQ(stored(StoredKeys::star(3)), 3);
  EXPECT_FALSE(entryChild(*menu, 2, "Lock").activeSelf());
  EXPECT_TRUE(entryChild(*menu, 3, "Lock").activeSelf());
  EXPECT_EQ(PlayerPref::primarygun, 4);
  EXPECT_EQ(PlayerPref::secondarygun, 2);
  EXPECT_EQ(menu->OBMenu.TxtCash->text, "250");
  EXPECT_EQ(menu->OBQuest.TxtMedal->text, "7");
  EXPECT_EQ(MM_manager::TotalGrenade, 3);
}

TEST_F(MM_managerMenuTest, TheStatisticsPanelShowsThePlayedTimeAsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  startMenu();
  prefs().setInt(StoredKeys::TotalKillsAllMissions, 41);
  prefs().setInt(StoredKeys::killsByArea("HeadShot"), 9);
  setCash(300);
  // Minutes are cut off and not folded into hours: 3725 s is 62 whole minutes and 5 s. The
  // remaining seconds are rounded after that split, so 59.6 s stays at 0 minutes and reads 00:60,
  // and 88.5 s leaves 28.5, which rounds up to 29.
  for (const Case& c : {Case{3725, "62:05"}, Case{59.6f, "00:60"}, Case{0, "00:00"},
                        Case{61, "01:01"}, Case{6000, "100:00"}, Case{88.5f, "01:29"}}) {
    SCOPED_TRACE(c.seconds);
    prefs().setFloat(StoredKeys::TotalTimePlayed, c.seconds);
    menu->MenuToScore();
    EXPECT_EQ(menu->OBScore.TxtTotalTime->text, c.shown);
  }
  EXPECT_EQ(menu->OBScore.TxtKill->text, "41");
  EXPECT_EQ(menu->OBScore.TxtHeadshot->text, "9");
  EXPECT_EQ(menu->OBScore.TxtCash->text, "300") << "read fresh from the store";
  EXPECT_EQ(menu->OBScore.TxtMedal->text, "0");
}

TEST_F(MM_managerMenuTest, AClaimedQuestPaysItsMedalsOnceAndCountsTheOpenQuestsDown) {
  startMenu();
  setMedals(10);
  setCash(35);
  PlayerPref::TotalQuest = 3;
  // The entry's sliders hold data: No gives quest number 4 and Price its reward of 25 medals, so
  // the claim should raise 10 to 35.
  SceneObject& entry = make("Quest4");
  Slider& number = make("No", &entry).addComponent<Slider>();
  number.setRange(0, 100);
  number.setValue(4);
  Slider& reward = make("Price", &entry).addComponent<Slider>();
  reward.setRange(0, 1000);
  reward.setValue(25);

  ASSERT_TRUE(menu->call("QuestTaskComplete", std::array<Value, 1>{entry.path()}));
  EXPECT_EQ(stored(StoredKeys::taskCompleted(4)), 1);
  EXPECT_EQ(stored(StoredKeys::questPercentage(4)), -40);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 35) << "written at once, not when the label ends";
  EXPECT_EQ(PlayerPref::TotalMedal, 35);
  EXPECT_EQ(PlayerPref::TotalQuest, 2);
  EXPECT_EQ(menu->TextTotalQuest->text, "02");
  EXPECT_EQ(menu->OBQuest.TxtCash->text, "35");
  settle();
  EXPECT_EQ(menu->OBQuest.TxtMedal->text, "35") << "the label has counted up to the balance";

  // A second tap on the same claim button.
  menu->QuestTaskComplete(entry.path());
  // Paid twice, the balance would be 60 and the open quests 1.
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 35);
  EXPECT_EQ(PlayerPref::TotalQuest, 2);

  LogCapture log;
  menu->QuestTaskComplete("/NoSuchQuest");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 35);
}

TEST_F(MM_managerMenuTest, ABalanceLabelCountsForLongerTheLargerTheChange) {
  struct Case {
    int change;
    float seconds;
  };
  // The time per unit shrinks as the change grows, so the total does not rise steadily: 15 units
  // work out at 0.05 s each, 0.75 s in all, but 16 at 0.02 s each take 0.32 s. The sign is
  // ignored, as 300 and -300 show.
  for (const Case& c :
       {Case{0, 0}, Case{300, 0.6f}, Case{6, 0.48f}, Case{5, 0.5f}, Case{-300, 0.6f},
        Case{15, 0.75f}, Case{16, 0.32f}, Case{100, 1}, Case{200, 1}}) {
    SCOPED_TRACE(c.change);
    EXPECT_FLOAT_EQ(MM_manager::countingSeconds(c.change), c.seconds);
  }

  startMenu();
  // The string picks the label, here the shop's cash text. From 10 to 16 is a change of 6, hence
  // 0.48 s.
  menu->animation_number(10, 16, "shopCashAnaimation");
  engine.frame();
  EXPECT_EQ(menu->OBWeapon.TxtTotalDaller->text, "10") << "the first step shows the start";
  engine.runFrames(15);  // 0.25 s of 0.48 s
  const int midway = std::stoi(menu->OBWeapon.TxtTotalDaller->text);
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 16);
  settle();
  EXPECT_EQ(menu->OBWeapon.TxtTotalDaller->text, "16");
  EXPECT_EQ(engine.service<Tweens>()->countOf(menu->object()), 0);
}

TEST_F(MM_managerMenuTest, TheTutorialButtonsNeverTakeMoreThanThePlayerHas) {
  struct Case {
    const char* button;
    int cash, medals;
    int cashAfter, medalsAfter;
    bool lackOfMoney;
  };
  startMenu();
  // The first gun costs 100 cash and the second 100 medals. Exactly 100 is enough and leaves 0; 99
  // is refused with both balances untouched, even when 500 of the other currency is there.
  for (const Case& c :
       {Case{"Tutorial_Gun1", 100, 0, 0, 0, false}, Case{"Tutorial_Gun1", 99, 500, 99, 500, true},
        Case{"Tutorial_Gun2", 0, 100, 0, 0, false},
        Case{"Tutorial_Gun2", 500, 99, 500, 99, true}}) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.cash) + " cash, " +
                 std::to_string(c.medals) + " medals");
    setCash(c.cash);
    setMedals(c.medals);
    // Hidden again for each case, because a refusal leaves it shown and the next case would see
    // that.
    shop().LOfMondy->setActive(false);
    ASSERT_TRUE(menu->call(c.button));
    EXPECT_EQ(stored(StoredKeys::TotalDoller), c.cashAfter);
    EXPECT_EQ(stored(StoredKeys::TotalMedal), c.medalsAfter);
    EXPECT_EQ(shown(shop().LOfMondy), c.lackOfMoney);
  }
}

TEST_F(MM_managerMenuTest, AChosenMissionShowsItsOwnBarAndTheShopStageFollowsThePanels) {
  startMenu();
  menu->OpenLevel(3);
  EXPECT_EQ(PlayerPref::MissionNo, 3);
  EXPECT_EQ(PlayerPref::LevelNo, 3);
  EXPECT_EQ(PlayerPref::Menu_Loading.get(), menu->OBLevelselection.LoadingSlder[2].get());
  EXPECT_TRUE(entryChild(*menu, 2, "Slider").activeSelf());

  LogCapture log;
  menu->OpenLevel(6);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(PlayerPref::MissionNo, 3);

  menu->Open_Waapon();
  EXPECT_TRUE(shown(menu->OBMenu.Gun_modal));
  EXPECT_TRUE(shown(menu->CurrentGun));
  // Set directly in PlayerPref, not through setCash, so the 70 on the label shows that ShoptoMenu
  // takes the balance from there.
  PlayerPref::TotalDoller = 70;
  menu->ShoptoMenu();
  EXPECT_FALSE(shown(menu->OBMenu.Gun_modal));
  EXPECT_FALSE(shown(menu->CurrentGun));
  EXPECT_EQ(menu->OBMenu.TxtCash->text, "70");
  menu->MenutoShop();
  EXPECT_TRUE(shown(menu->OBMenu.Gun_modal));
}

TEST_F(MM_managerMenuTest, TheCatalogueIsSceneDataAndABadEntryIsRefusedNamingIt) {
  ASSERT_TRUE(engine.scenes().loadSceneText("shop", R"({"objects": [
    {"name": "MenuManager", "components": [{"type": "MM_manager", "fields": {
      "OBWeapon": {"GunPrice": [0, 0, 500], "IsBuyedByDoller": [true, true, false],
                   "grenadePrice": 120}}}]}]})"));
  const MM_manager& loaded = *engine.find("/MenuManager")->component<MM_manager>();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(loaded.OBWeapon.GunPrice, (std::vector<int>{0, 0, 500}));
  EXPECT_EQ(loaded.OBWeapon.IsBuyedByDoller, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(loaded.OBWeapon.grenadePrice, 120);

  LogCapture log;
  // A number is not accepted for a boolean: the 1 at index 1 makes the whole load fail, and the
  // warning gives the path down to that element.
  EXPECT_FALSE(engine.scenes().loadSceneText("bad", R"({"objects": [
    {"name": "MenuManager", "components": [{"type": "MM_manager", "fields": {
      "OBWeapon": {"IsBuyedByDoller": [true, 1]}}}]}]})"));
  ASSERT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains("field MM_manager.OBWeapon.IsBuyedByDoller[1]: expected true or false"))
      << log.lines().front().text;
}

TEST_F(MM_managerMenuTest, ShareGoesToTheHostAndQuitAsksTheEngineToStop) {
  startMenu();
  menu->ShareLink("I reached mission 3");
  // Calling back() on an empty list is undefined, so the test must stop here if no call was
  // recorded.
  ASSERT_FALSE(host().calls().empty());
  EXPECT_EQ(host().calls().back().describe(), "share(I reached mission 3,Ridgeline Ops)");
  ASSERT_NE(host().desktop(), nullptr);
  EXPECT_EQ(host().desktop()->notices().back(), "share: I reached mission 3");

  const size_t calls = host().callsMade();
  LogCapture log;
  menu->openurl("https://example.org/ridgeline");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(host().callsMade(), calls) << "the host has no call that opens a page";

  // Checked first so that the later true can only come from exitGame.
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_TRUE(menu->call("exitGame"));
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace rl::test
