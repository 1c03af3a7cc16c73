/*
 * Checks the way from stored statistics to quest progress, to the sorted board and to the paid
 * reward. A test first seeds the preferences and changes targets or medals, then calls open(): the
 * board is built, one frame starts the menu, which stores the percentages and counts the ready
 * quests, and resetQuest() fills the rows from them. A claim goes through the menu's
 * QuestTaskComplete and needs another resetQuest() before the rows show it. Preferences outlive a
 * rebuilt board, which is how a second start is tested.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menu/MM_managerFixture.h"
#include "platform/core/Log.h"
#include "quests/Quest.h"
#include "quests/QuestTable.h"

namespace rl::test {
namespace {

namespace qt = quest_table;

/// The menu of the main menu tests with a quest board of `kRows` rows under it; every
/// quest targets 10 and rewards its number plus 5 medals unless a test changes that first.
class QuestTest : public MM_managerFixture {
 protected:
  static constexpr int kRows = 100;

  // An entry of `leaveOut` is a row number and a child name, such as "2/GOOD", and that child is
  // then not created. Targets and medals are handed to the board here, so a test changes them
  // before this call.
  void buildBoard(const std::vector<std::string>& leaveOut = {}) {
    buildMenu();
    SceneObject& holder = make("QuestBoard");
    board = &holder.addComponent<Quest>();
    board->Target = targets;
    board->medal = medals;
    // Board and menu share one count label, so the tests can read it through the menu.
    board->TextTotalQuest = menu->TextTotalQuest;
    SceneObject& list = make("Board", &holder);
    board->board = &list;
    // Rows count from 1 and quests from 0, and the code finds a row's parts by these exact names.
    for (int n = 1; n <= kRows; ++n) {
      SceneObject& row = make("quest1 (" + std::to_string(n) + ")", &list);
      for (const char* name : {"Task", "Txt_percent", "Text_medal"}) {
        if (!left(leaveOut, n, name)) {
          make(name, &row).addComponent<Text>();
        }
      }
      if (!left(leaveOut, n, "slider_percentage")) {
        make("slider_percentage", &row).addComponent<Slider>().setRange(0, 100);
      }
      for (const char* name : {"Completed", "GOOD"}) {
        if (!left(leaveOut, n, name)) {
          make(name, &row);
        }
      }
      // The claim and its two sliders are created for every row; `leaveOut` does not apply to
      // them.
      SceneObject& claim = make("Claim", &row);
      // As the scene binds it: the claim, then the board filled again.
      claim.addComponent<Button>().onClick.addListener([this, &claim] {
        menu->QuestTaskComplete(claim.path());
        board->resetQuest();
      });
      // The button carries its quest's number and reward as slider values. Whole numbers from 0 to
      // 99 cover the hundred quests.
      Slider& number = make("No", &claim).addComponent<Slider>();
      number.setRange(0, 99);
      number.setWholeNumbers(true);
      Slider& price = make("Price", &claim).addComponent<Slider>();
      price.setRange(0, 100000);
      price.setWholeNumbers(true);
    }
  }
  // The whole entry is compared, so "2/GOOD" does not match row 12.
  static bool left(const std::vector<std::string>& leaveOut, int n, const std::string& name) {
    for (const std::string& entry : leaveOut) {
      if (entry == std::to_string(n) + "/" + name) {
        return true;
      }
    }
    return false;
  }

  /// Builds the board, starts the menu (the progress is worked out) and fills the board.
  void open(const std::vector<std::string>& leaveOut = {}) {
    buildBoard(leaveOut);
    // This frame has to come before the board is filled, because the rows are sorted and labelled
    // by the percentages it stores.
    engine.frame();
    board->resetQuest();
  }

  // `n` is a place on the board, not a quest: after sorting, row 1 can show quest 7.
  SceneObject& row(int n) { return *board->board->findChild("quest1 (" + std::to_string(n) + ")"); }
  bool shown(int n, const char* child) { return row(n).findChild(child)->activeSelf(); }
  std::string label(int n, const char* child) {
    return row(n).findChild(child)->component<Text>()->text;
  }
  /// The quest row n shows, by its claim button's number.
  int questOn(int n) {
    return static_cast<int>(row(n).findChild("Claim/No")->component<Slider>()->value());
  }
  // Does the same two steps as the button's listener, but without a click, so it also works while
  // the button is hidden.
  void claimOn(int n) {
    menu->QuestTaskComplete(row(n).findChild("Claim")->path());
    board->resetQuest();
  }
  int percentage(int k) { return stored(StoredKeys::questPercentage(k)); }

  std::vector<int> targets = std::vector<int>(100, 10);
  std::vector<int> medals = [] {
    std::vector<int> m;
    for (int k = 0; k < 100; ++k) {
      m.push_back(k + 5);
    }
    return m;
  }();
  Quest* board = nullptr;
};

TEST(QuestTable, ProgressOfEachKindFromTheStatistics) {
  struct Case {
    const char* what;
    int quest;
    int target;
    qt::Statistics stats;
    // No value means that there is nothing to tell, which differs from 0: the menu then leaves the
    // stored percentage as it is.
    std::optional<int> progress;
  };
  // Starts from fresh statistics and changes just the fields that a case is about.
  const auto with = [](auto change) {
    qt::Statistics s;
    change(s);
    return s;
  };
  // Percentages are cut to whole numbers: 5 of 12 is 41.67 and gives 41, 3 of 7 is 42.86 and gives
  // 42. Seconds become whole minutes first, so 599 s count as 9 and 9 of 5 gives 180. Mission
  // quests stop at 100, where 30 of 12 would be 250, while kills, minutes and distance run past
  // it. Missions do not follow the tens of the quest number: quest 12 is mission 2, but quest 98
  // is mission 20.
  const Case cases[] = {
      {"120 kills of 50: no upper bound", 0, 50, with([](auto& s) { s.kills = 120; }), 240},
      {"a target of 0 stays at 0", 0, 0, with([](auto& s) { s.kills = 120; }), 0},
      {"12 best kills of 12 required", 2, 10,
       with([](auto& s) { s.required[1] = 12, s.best[1] = 12; }), 100},
      {"5 of 12 cut down", 2, 10, with([](auto& s) { s.required[1] = 12, s.best[1] = 5; }), 41},
      {"more than required stops at 100", 2, 10,
       with([](auto& s) { s.required[1] = 12, s.best[1] = 30; }), 100},
      {"a mission with no required kills stored tells nothing", 12, 10,
       with([](auto& s) { s.best[2] = 9; }), std::nullopt},
      {"quest 98 is mission 20", 98, 10, with([](auto& s) { s.required[20] = 4, s.best[20] = 1; }),
       25},
      {"minutes: 599 s is 9 whole minutes of 5", 1, 5, with([](auto& s) { s.secondsPlayed = 599; }),
       180},
      {"59 s is no minute yet", 1, 1, with([](auto& s) { s.secondsPlayed = 59; }), 0},
      {"3 of 7 minutes", 1, 7, with([](auto& s) { s.secondsPlayed = 180; }), 42},
      {"head shots", 3, 4, with([](auto& s) { s.headShots = 3; }), 75},
      {"sniper kills", 4, 3, with([](auto& s) { s.weaponKills[0] = 3; }), 100},
      {"quest 5 counts the shotgun", 5, 2, with([](auto& s) { s.weaponKills[1] = 1; }), 50},
      {"quest 55 counts the M4", 55, 2, with([](auto& s) { s.weaponKills[2] = 1; }), 50},
      {"quest 56 counts the M1911", 56, 4, with([](auto& s) { s.weaponKills[4] = 1; }), 25},
      {"quest 57 counts the FNP, not the MP5", 57, 4, with([](auto& s) { s.weaponKills[5] = 4; }),
       0},
      {"long shot in metres", 9, 100, with([](auto& s) { s.distance = 120; }), 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(qt::progress(c.quest, c.target, c.stats), c.progress);
  }
}

TEST_F(QuestTest, TheTextsNameTheTargetInThePlayersLanguage) {
  targets[0] = 10;
  targets[1] = 5;
  targets[56] = 3;
  targets[19] = 150;
  buildBoard();
  // The texts are ready after the first frame; the board need not be filled for them.
  engine.frame();
  const std::pair<int, const char*> cases[] = {
      {0, "Kill 10 enemies"},    {1, "Play time 5 (min)"},           {12, "Complete mission 2"},
      {56, "M9 [3] Kills"},      {19, "Long-distance shot 150 (m)"}, {3, "10 head shots"},
      {5, "Shotgun [10] kills"}, {88, "Complete mission 19"},
  };
  for (const auto& [k, text] : cases) {
    EXPECT_EQ(board->QuestTask[static_cast<size_t>(k)], text) << "quest " << k;
  }
}

TEST_F(QuestTest, StartStoresTheOpenQuestsAndLeavesClaimedAndUntoldOnes) {
  // With targets of 10, 25 kills give 250 percent, and 125 s are two whole minutes and give 20.
  prefs().setInt(StoredKeys::TotalKillsAllMissions, 25);
  prefs().setFloat(StoredKeys::TotalTimePlayed, 125);
  // Quest 10 (25 kills of 10) was claimed; quest 12 (mission 2) has no required kills.
  prefs().setInt(StoredKeys::taskCompleted(10), 1);
  // A claimed quest holds a negative percentage, here -10 times its number, which sorts it below
  // the open ones. Working it out again would turn it into 250 and bring it back as ready.
  prefs().setInt(StoredKeys::questPercentage(10), -100);
  // An arbitrary earlier value. Mission 2 has a best result of 9 but no required kills, so no
  // percentage can be formed and the 37 has to survive.
  prefs().setInt(StoredKeys::questPercentage(12), 37);
  prefs().setInt(StoredKeys::bestKillsInMission(2), 9);
  prefs().setInt(StoredKeys::enemiesInMission(1), 12);
  prefs().setInt(StoredKeys::bestKillsInMission(1), 5);
  // Quest 20 counts kills, so without this it would be ready at 250 percent. A target of 0 gives 0
  // instead of a division by zero.
  targets[20] = 0;
  open();
  EXPECT_EQ(percentage(0), 250);
  EXPECT_EQ(percentage(1), 20) << "two whole minutes of 10";
  EXPECT_EQ(percentage(2), 41);
  EXPECT_EQ(percentage(10), -100) << "claimed quests are not worked out again";
  EXPECT_EQ(percentage(12), 37) << "nothing to tell: the value stays";
  EXPECT_EQ(percentage(20), 0) << "a target of 0";
  EXPECT_FALSE(prefs().hasKey(StoredKeys::questPercentage(22))) << "mission 3 never played";
  EXPECT_EQ(percentage(9), 0) << "no long shot yet";
  // Ready: quests 0, 30, 40, … 90 (kills), not the claimed 10 nor the untargeted 20.
  EXPECT_EQ(PlayerPref::TotalQuest, 8);
  // The label pads the count to two digits.
  EXPECT_EQ(menu->TextTotalQuest->text, "08");
}

TEST_F(QuestTest, TheBoardSortsByProgressKeepingQuestOrderAndShowsEachState) {
  prefs().setInt(StoredKeys::killsByArea("HeadShot"), 20);  // quests 3, 13, … at 200 %
  prefs().setInt(StoredKeys::killsByWeapon("Sniper"), 5);   // quests 4, 14, … at 50 %
  // Both values are needed for a quest that was claimed earlier: the flag marks it as done, and
  // the negative percentage puts it at the bottom.
  prefs().setInt(StoredKeys::taskCompleted(13), 1);
  prefs().setInt(StoredKeys::questPercentage(13), -130);
  open();
  ASSERT_EQ(board->items.size(), 100u);
  EXPECT_EQ(board->totalquest, 100);
  // Ready head shots first in quest order, then the sniper quests, the rest, quest 13 last.
  const std::pair<int, int> rows[] = {{1, 3}, {2, 23}, {9, 93}, {10, 4}, {11, 14}, {100, 13}};
  // Ten quests count head shots, 3 to 93. With 13 claimed, nine remain for rows 1 to 9, so 23
  // follows 3 directly and the sniper quests begin at row 10. Equal percentages keep the order of
  // the quest numbers.
  for (const auto& [n, k] : rows) {
    EXPECT_EQ(questOn(n), k) << "row " << n;
  }
  // A ready row offers the claim in place of its percentage and bar. Row 10, still at 50 percent,
  // shows the opposite.
  EXPECT_TRUE(shown(1, "Claim"));
  EXPECT_FALSE(shown(1, "Txt_percent"));
  EXPECT_FALSE(shown(1, "slider_percentage"));
  // Quest 3 pays 3 + 5 = 8 medals, shown in the label and carried by the button as its price.
  EXPECT_EQ(label(1, "Text_medal"), "+8");
  EXPECT_EQ(row(1).findChild("Claim/Price")->component<Slider>()->value(), 8);

  EXPECT_FALSE(shown(10, "Claim"));
  EXPECT_EQ(label(10, "Txt_percent"), "50%");
  EXPECT_EQ(row(10).findChild("slider_percentage")->component<Slider>()->value(), 50);
  EXPECT_EQ(label(10, "Task"), board->QuestTask[4]);

  EXPECT_TRUE(shown(100, "Completed"));
  EXPECT_TRUE(shown(100, "GOOD"));
  EXPECT_FALSE(shown(100, "Text_medal"));
  EXPECT_FALSE(shown(100, "Claim"));
  EXPECT_EQ(PlayerPref::TotalQuest, 9);
}

TEST_F(QuestTest, ClaimingQuestSevenPaysOnceAndMovesItToTheBottom) {
  prefs().setInt(StoredKeys::killsByWeapon("MP5"), 10);  // quests 7, 17, 27, 37, 47 ready
  setMedals(40);
  open();
  ASSERT_EQ(PlayerPref::TotalQuest, 5);
  ASSERT_EQ(questOn(1), 7);
  claimOn(1);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 52) << "40 and quest 7's 12";
  EXPECT_EQ(stored(StoredKeys::taskCompleted(7)), 1);
  // The claim replaces the 100 percent with -10 times the quest number, and the next fill sorts by
  // that.
  EXPECT_EQ(percentage(7), -70);
  EXPECT_EQ(PlayerPref::TotalQuest, 4);
  EXPECT_EQ(menu->TextTotalQuest->text, "04");
  EXPECT_EQ(questOn(100), 7);
  EXPECT_TRUE(shown(100, "Completed"));
  EXPECT_TRUE(shown(100, "GOOD"));
  EXPECT_EQ(questOn(1), 17) << "the next ready quest moves up";

  // The count never goes below nought, however the claims and the count came apart.
  PlayerPref::TotalQuest = 0;
  // Row 1 now holds quest 17, which is still ready. The payment goes through although the count is
  // already at nought: 52 + 22 = 74.
  claimOn(1);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 74) << "quest 17's 22 medals";
  EXPECT_EQ(PlayerPref::TotalQuest, 0);
  EXPECT_EQ(menu->TextTotalQuest->text, "00");
  // Raised to 3 again, so that a wrong decrement by the refused claim below would show.
  PlayerPref::TotalQuest = 3;

  // The same claim again (a second tap before the board moved on) pays nothing.
  menu->QuestTaskComplete(row(100).findChild("Claim")->path());
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 74);
  EXPECT_EQ(PlayerPref::TotalQuest, 3);

  // Claimed for good: the next start leaves them at the bottom and does not count them.
  open();
  EXPECT_EQ(percentage(7), -70);
  // Five quests were ready and two are claimed, so the new start counts three.
  EXPECT_EQ(PlayerPref::TotalQuest, 3);
  // Claimed quests are sorted by their negative values too: quest 7 with -70 stands above quest 17
  // with -170.
  EXPECT_EQ(questOn(99), 7);
  EXPECT_EQ(questOn(100), 17);
}

TEST_F(QuestTest, ATapOnARowClaimsOnlyAReadyQuest) {
  prefs().setInt(StoredKeys::killsByWeapon("Sniper"), 3);  // quest 4 ready, 14 at 30 %
  // With a target of 3, the three sniper kills make quest 4 exactly 100 percent, which is enough
  // to be ready.
  targets[4] = 3;
  open();
  ASSERT_EQ(questOn(1), 4);
  ASSERT_EQ(questOn(2), 14);
  // claimOnRow() takes the path of the row itself, whereas QuestTaskComplete() takes that of its
  // claim button.
  board->claimOnRow(row(2).path());
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 0) << "still going: nothing is claimed";
  EXPECT_FALSE(prefs().hasKey(StoredKeys::taskCompleted(14)));
  board->claimOnRow(row(1).path());
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 9);
  // The quest has already moved down although the test did not call resetQuest(): a tap on a row
  // also leads to a fresh fill.
  EXPECT_EQ(questOn(100), 4);
  LogCapture log;
  board->claimOnRow("/NoSuchRow");
  EXPECT_EQ(log.count("no quest row at \"/NoSuchRow\""), 1);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 9);
}

TEST_F(QuestTest, ShortListsAndMissingChildrenAreNamedOnceAndTheBoardGoesOn) {
  prefs().setInt(StoredKeys::TotalKillsAllMissions, 50);  // quests 0, 10, … ready
  // Quests 0 to 29 keep a target and 0 to 14 a reward. This leaves three kinds: complete ones,
  // ones with progress but nothing to pay, and ones without progress.
  targets.resize(30);
  medals.resize(15);
  LogCapture log;
  open({"2/GOOD"});
  // A second fill meets the same gaps again, so the counts of one below show that a gap is not
  // reported twice.
  board->resetQuest();
  // One line each, however often the board is filled.
  EXPECT_EQ(log.count("Quest.Target has 30 entries"), 1);
  EXPECT_EQ(log.count("Quest.medal has 15 entries"), 1);
  EXPECT_EQ(log.count("quest1 (2): quest row has no child \"GOOD\""), 1);
  EXPECT_EQ(log.count("quest1 ("), 1) << "no other row is named";
  EXPECT_FALSE(prefs().hasKey(StoredKeys::questPercentage(30))) << "no target: no progress";
  EXPECT_EQ(percentage(20), 500);
  // Quests 0 and 10 have rewards; 20 is ready but has none, so it cannot be claimed.
  EXPECT_EQ(PlayerPref::TotalQuest, 2);
  // The order follows progress alone. Quests 0, 10 and 20 all stand at 500 percent, so 20 takes
  // the third row although it cannot be claimed.
  EXPECT_EQ(questOn(3), 20);
  EXPECT_FALSE(shown(3, "Claim"));
  EXPECT_TRUE(shown(2, "Claim")) << "the row without GOOD still works";
  setMedals(0);
  claimOn(2);
  // Row 2 shows quest 10, whose reward is 10 + 5 = 15.
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 15);

  // A row past the hundred quests has no quest to show.
  make("quest1 (101)", board->board.get());
  // Filled twice again, so that the single log line below proves that the extra row is named once;
  // the list of items stays at one hundred.
  board->resetQuest();
  board->resetQuest();
  EXPECT_EQ(log.count("rows past the 100 quests"), 1);
  EXPECT_EQ(board->items.size(), 100u);
}

}  // namespace
}  // namespace rl::test
