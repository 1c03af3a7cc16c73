/*
 * Checks how a mission ends and what is stored then: the win, the loss, the reward, the unlocked
 * missions, the way to the next scene and the statistics. A deciding kill or the player's death
 * schedules an end step, which runs after a delay, shows one panel, pays once and stops time. The
 * tests therefore first bring about the decision, through kill(), damage or the clock, and then
 * run time up to or past the delay. Balances are checked in the store, since they have to outlast
 * the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "mission/GP_animation.h"
#include "mission/MissionFixture.h"
#include "mission/Target.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/render/ImageEffect.h"
#include "state/StoredKeys.h"

namespace rl::test {
namespace {

using GP_managerEndTest = MissionFixture;

TEST_F(GP_managerEndTest, TheLastRequiredKillEndsTheMissionTwoSecondsLaterWithItsReward) {
  prefs().setInt(StoredKeys::TotalDoller, 100);
  prefs().setFloat(StoredKeys::TotalTimePlayed, 30);
  PlayerPref::TotalQuest = 3;
  startMission1(12);
  // The last kill comes 3 s later and the end 2 s after that, so about 95 + 5 = 100 s are added to
  // the stored 30.
  GP_manager::timer = 95;
  kill(11);
  runSeconds(3);
  EXPECT_FALSE(shown("Gamecompleted"));

  kill(1);
  EXPECT_EQ(text("TxtKill"), "12/12");
  runSeconds(1.9f);
  EXPECT_FALSE(shown("Gamecompleted"));
  EXPECT_FALSE(PlayerPref::IsGameOver);
  runSeconds(0.2f);
  EXPECT_TRUE(shown("Gamecompleted"));
  EXPECT_FALSE(shown("Menu"));
  EXPECT_FALSE(shown("Minimap"));
  EXPECT_FALSE(shown("FPSMenu"));
  EXPECT_TRUE(PlayerPref::IsGameOver);
  // Twelve kills at two each plus 12 make 36, which takes the stored cash from 100 to 136.
  EXPECT_EQ(text("Gamecompleted/TxtCash"), "+36");
  EXPECT_EQ(text("Gamecompleted/TxtQuest"), "3");
  EXPECT_FALSE(text("Gamecompleted/Hint").empty());
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 136);
  EXPECT_NEAR(prefs().getFloat(StoredKeys::TotalTimePlayed), 30 + 100, 0.1f);
  EXPECT_EQ(engine.time().timeScale, 0);
  EXPECT_EQ(engine.service<Audio>()->masterVolume(), 0);
  EXPECT_EQ(interstitialRequests(), 1);
}

TEST_F(GP_managerEndTest, KillsAfterTheWinIsDecidedDoNotPayOrEndItAgain) {
  startMission1(2);
  kill(2);
  runSeconds(1);
  // This kill falls between the decision and the panel. It raises the reward to 3 * 2 + 12 = 18
  // but must not schedule a second end.
  kill(1);  // a grenade's second victim
  runSeconds(3);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 2 * 3 + 12)
      << "one reward, for the kills made when the panel appears";
  EXPECT_EQ(interstitialRequests(), 1);
}

TEST_F(GP_managerEndTest, DyingPaysTheKillsButAddsNoMissionTime) {
  prefs().setInt(StoredKeys::TotalDoller, 40);
  startMission1();
  GP_manager::timer = 200;
  kill(5);
  player().ApplyDamage(150);
  EXPECT_TRUE(PlayerPref::IsGameOver) << "death ends the mission at once";
  runSeconds(1.1f);
  EXPECT_TRUE(shown("GameOver"));
  EXPECT_FALSE(shown("FPSMenu"));
  // Five kills pay 5 * 2 + 12 = 22, on top of the stored 40.
  EXPECT_EQ(text("GameOver/Cash"), "+22");
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 62);
  // The test never stored a time, so the missing key proves that the loss wrote none.
  EXPECT_FALSE(prefs().hasKey(StoredKeys::TotalTimePlayed));
  EXPECT_TRUE(object("/Main Camera").component<ImageEffect>()->enabled()) << "death tint";
  EXPECT_EQ(engine.time().timeScale, 0);
}

TEST_F(GP_managerEndTest, TheRewardIsAddedToTheStoredCashNotToAStaleCopy) {
  prefs().setInt(StoredKeys::TotalDoller, 100);
  startMission1();
  // The store now says 20 while the record was loaded with 100. Paying from the record would bring
  // the spent cash back.
  prefs().setInt(StoredKeys::TotalDoller, 20);  // spent on health in the mission
  kill(1);
  manager().GameOver();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 20 + 14);
  EXPECT_EQ(PlayerPref::TotalDoller, 34);
}

TEST_F(GP_managerEndTest, AWonMissionThatIsThenLostPaysOnlyOnce) {
  startMission1(1);
  kill(1);
  // The win is already decided but not yet paid, so the death ends the mission first and the
  // pending win must find it over.
  player().ApplyDamage(500);  // killed within the two seconds before the panel
  runSeconds(3);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 14);
  EXPECT_TRUE(shown("GameOver"));
  EXPECT_FALSE(shown("Gamecompleted"));
}

TEST_F(GP_managerEndTest, BothEndsFallingDueInOneLongFramePayOnceAndShowOnePanel) {
  // The last target dies with the countdown about to run out. The complete step is due two
  // seconds after the kill, the game over a second after the clock reached zero; one long
  // frame (a stall) then brings both due together. Whichever falls due first ends the
  // mission, and the other finds it ended.
  struct Case {
    const char* name;
    // Time on the countdown at the last kill. The loss falls due this long plus one second after
    // the kill, the win two seconds after it.
    float secondsLeftAtLastKill;
    const char* panel;
  };
  // With 1.05 s left the loss is due at 2.05 s, after the win at 2 s; with 0.95 s left it is due
  // at 1.95 s, before it.
  for (const Case& c : {Case{"the win is due first", 1.05f, "Gamecompleted"},
                        Case{"the loss is due first", 0.95f, "GameOver"}}) {
    SCOPED_TRACE(c.name);
    prefs().setInt(StoredKeys::TotalDoller, 0);
    startMission2(3);
    const int adverts = interstitialRequests();
    // Both extra units count as done, so the last kill is enough to decide the win.
    PlayerPref::ExtraTask_achivement = 2;
    GP_manager::timer = 240 - c.secondsLeftAtLastKill;
    kill(3);
    // At 1.85 s the clock has run out in both cases, but neither end is due yet.
    runSeconds(1.85f);
    ASSERT_LT(player().hitPoints, 1) << "time has run out";
    ASSERT_FALSE(shown("Gamecompleted"));
    ASSERT_FALSE(shown("GameOver"));

    // The step leads from 1.85 s to about 2.18 s, past both due times.
    engine.frame(0.5f);  // game time moves on by its most in one frame, a third of a second
    EXPECT_FALSE(manager().isCallPending("GameCompleted"));
    EXPECT_FALSE(manager().isCallPending("GameOver"));
    // The player schedules an end of its own besides the manager's two, so all three must have run
    // or been cancelled.
    EXPECT_FALSE(player().isCallPending("gameover")) << "both ends came in this one frame";
    EXPECT_TRUE(shown(c.panel));
    // The two bools add up to the number of panels on screen.
    EXPECT_EQ(shown("Gamecompleted") + shown("GameOver"), 1) << "one end panel";
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 2 * 3 + 12) << "one reward";
    EXPECT_EQ(interstitialRequests() - adverts, 1);
    runSeconds(2);
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 2 * 3 + 12);
  }
}

TEST_F(GP_managerEndTest, AnExtraTaskMustBeDoneTooAndIsRemindedOfUntilStarted) {
  startMission2(3);
  kill(3);
  EXPECT_TRUE(slidIn("TargetTask")) << "all enemies dead, no unit done: the reminder";
  runSeconds(3);
  EXPECT_FALSE(shown("Gamecompleted"));

  // One unit of two is not enough, even when the condition is checked again with all enemies dead.
  PlayerPref::ExtraTask_achivement = 1;
  manager().CheckMissionCompleteCondition();
  runSeconds(3);
  EXPECT_FALSE(shown("Gamecompleted"));

  // The notice is put up by hand, so that there is something for the win to hide.
  object("/GP_Manager").component<GP_animation>()->ExtraTaskCompleteShow("2/2");
  PlayerPref::ExtraTask_achivement = 2;
  manager().CheckMissionCompleteCondition();
  EXPECT_FALSE(slidIn("ExtraTaskComplete")) << "the progress notice goes with the win";
  runSeconds(2.1f);
  EXPECT_TRUE(shown("Gamecompleted"));
  EXPECT_EQ(text("Gamecompleted/TxtCash"), "+18");
}

struct UnlockCase {
  int mission;
  // The highest mission open before the win. It may be 0 or lie past the last mission.
  int unlockedBefore;
  int unlockedAfter;
};

TEST_F(GP_managerEndTest, WinningUnlocksTheNextMissionUpToFive) {
  // The result is the larger of the old value and the mission won plus one, held to 5. Winning 2
  // with 4 open stays at 4, winning 1 with 0 open gives 2, and winning 5 with 7 open comes back to
  // 5.
  for (const UnlockCase& c : {UnlockCase{2, 4, 4}, UnlockCase{4, 4, 5}, UnlockCase{1, 0, 2},
                              UnlockCase{5, 5, 5}, UnlockCase{5, 7, 5}, UnlockCase{3, 3, 4}}) {
    SCOPED_TRACE(::testing::Message() << "mission " << c.mission << ", " << c.unlockedBefore);
    prefs().setInt(StoredKeys::TotalUnlockLevels, c.unlockedBefore);
    startMission1(1);
    // The number is changed after the start, so one scene can stand in for each of the missions.
    PlayerPref::MissionNo = c.mission;
    kill(1);
    // No time has run since the kill: the unlock is stored when the win is decided, not when the
    // panel shows.
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalUnlockLevels), c.unlockedAfter);
  }
}

TEST_F(GP_managerEndTest, NextMissionAfterAReplayKeepsTheUnlocksAndTakesTheCatalogueTexts) {
  prefs().setInt(StoredKeys::TotalUnlockLevels, 4);
  startMission1(1);
  PlayerPref::IsComeFromMenu = false;  // this run is a replay
  AllMissionInfo& table = *object("/AllMissionInfo").component<AllMissionInfo>();
  // Rows are counted from 0, so mission 2 is row 1.
  table.MissionName[1] = "沙漠营地";
  table.MissionTask[1] = "在倒计时结束前拆除两枚定时炸弹";
  table.TotalKillInMission[1] = 15;
  kill(1);
  runSeconds(2.1f);
  manager().NextMission();
  engine.frame();
  EXPECT_EQ(engine.scenes().activeScene().name, "Mission2");
  // Winning mission 1 again would open 2, which is less than the 4 already stored.
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalUnlockLevels), 4);
  EXPECT_EQ(PlayerPref::MissionNo, 2);
  EXPECT_EQ(PlayerPref::LevelNo, 2);
  EXPECT_TRUE(object("/GP_Manager/Briefing/LevelOneInfo").activeSelf())
      << "the next mission opens with its briefing";
  EXPECT_EQ(PlayerPref::MissionName, "Desert Camp") << "translated on the way";
  EXPECT_EQ(PlayerPref::MissionTask, "Defuse both time bombs before the countdown ends");
  EXPECT_EQ(text("TargetTask/TxtTargetTask"), "Defuse both time bombs before the countdown ends");
  EXPECT_EQ(PlayerPref::TotalEnemy, 15);
  EXPECT_EQ(engine.time().timeScale, 1) << "the new mission's player starts time again";
}

struct NoNextMissionCase {
  const char* why;
  const char* scene;
  int mission;
  /// Spoils the scene's catalogue before the button is pressed.
  std::function<void(Engine&)> spoil;
};

TEST_F(GP_managerEndTest, NextMissionWithNoSceneOrNoWholeRowChangesNothingAndGoesHome) {
  const std::vector<NoNextMissionCase> cases = {
      {"the last mission with a scene", "Mission5", 5, [](Engine&) {}},
      {"no catalogue", "Mission1", 1, [](Engine& e) { e.destroy(*e.find("/AllMissionInfo")); }},
      {"a row without its date", "Mission1", 1,
       [](Engine& e) {
         // Row 1, the next mission, loses its date while its other columns stay, so a check of a
         // single column would not notice.
         e.find("/AllMissionInfo")->component<AllMissionInfo>()->MissionDate.resize(1);
       }},
  };
  for (const NoNextMissionCase& c : cases) {
    SCOPED_TRACE(c.why);
    prefs().setInt(StoredKeys::TotalUnlockLevels, 3);
    // These values are marks: if the manager copied part of a row before finding the rest missing,
    // one of them would change.
    PlayerPref::MissionNo = c.mission;
    PlayerPref::LevelNo = c.mission;
    PlayerPref::TotalEnemy = 1;
    PlayerPref::MissionTask = "task";
    PlayerPref::MissionName = "name";
    loadMission(c.scene);
    PlayerPref::IsComeFromMenu = false;
    c.spoil(engine);
    manager().Pause();  // the complete panel has stopped time
    LogCapture log;
    manager().NextMission();
    engine.frame();
    EXPECT_EQ(engine.scenes().activeScene().name, "Menu");
    EXPECT_EQ(engine.time().timeScale, 1);
    // Each case must say once, and no more than once, why there is no next mission.
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_EQ(PlayerPref::MissionNo, c.mission);
    EXPECT_EQ(PlayerPref::LevelNo, c.mission);
    EXPECT_EQ(PlayerPref::TotalEnemy, 1);
    EXPECT_EQ(PlayerPref::MissionTask, "task");
    EXPECT_EQ(PlayerPref::MissionName, "name");
    EXPECT_FALSE(PlayerPref::IsComeFromMenu);
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalUnlockLevels), 3);
  }
}

TEST_F(GP_managerEndTest, ReplayAndHomeRestartTimeAndHomeCountsAnUnfinishedMission) {
  prefs().setFloat(StoredKeys::TotalTimePlayed, 10);
  startMission1();
  GP_manager::timer = 50;
  manager().Pause();
  manager().Replay();
  engine.frame();
  EXPECT_EQ(engine.scenes().activeScene().name, "Mission1");
  // The replay discards the 50 s played, so the stored 10 must not have grown.
  EXPECT_FALSE(prefs().getFloat(StoredKeys::TotalTimePlayed) > 10) << "a replay adds no time";

  GP_manager::timer = 50;
  manager().Pause();
  manager().Home();
  // The unfinished mission's 50 s are added to the stored 10 within the call itself, before the
  // next scene loads.
  EXPECT_NEAR(prefs().getFloat(StoredKeys::TotalTimePlayed), 60, 0.01f);
  engine.frame();
  EXPECT_EQ(engine.scenes().activeScene().name, "Menu");
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(GP_managerEndTest, HomeFromTheCompletePanelDoesNotCountTheMissionTwice) {
  startMission1(1);
  GP_manager::timer = 40;
  kill(1);
  runSeconds(2.1f);
  const float counted = prefs().getFloat(StoredKeys::TotalTimePlayed);
  // The clock stood at 40 s and the end came 2 s after the kill. Going home must then leave this
  // sum exactly as it is.
  EXPECT_NEAR(counted, 42, 0.1f);
  manager().Home();
  EXPECT_EQ(prefs().getFloat(StoredKeys::TotalTimePlayed), counted);
}

// ---------------------------------------------------------------- statistics

TEST_F(GP_managerEndTest, EveryKillIsStoredAtOnceAndTheBestOfAMissionNeverFalls) {
  // Three kills stay below the stored best of 4 and leave it alone; the fifth kill raises it to 5.
  // The total over all missions grows from the first kill on.
  prefs().setInt(StoredKeys::bestKillsInMission(1), 4);
  prefs().setInt(StoredKeys::TotalKillsAllMissions, 100);
  startMission1();
  // The weapon's name is part of the key under which its kills are counted.
  PlayerPref::CurrentWeaponName = "Crossbow";  // after the inventory has drawn its gun
  // The target areas hear of every kill: one area listing ten enemies counts them.
  Target& areas = *object("/GP_Manager").component<Target>();
  areas.GPTargetArea.resize(1);
  areas.GPTargetArea[0].Enemyies.resize(10);
  kill(3);
  EXPECT_EQ(prefs().getInt(StoredKeys::bestKillsInMission(1)), 4);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalKillsAllMissions), 103);
  EXPECT_EQ(prefs().getInt(StoredKeys::killsByWeapon("Crossbow")), 3);
  EXPECT_EQ(text("TxtKill"), "3/12");
  kill(2);
  EXPECT_EQ(prefs().getInt(StoredKeys::bestKillsInMission(1)), 5);
  EXPECT_EQ(areas.GPTargetArea[0].killEnemy, 5);
}

TEST_F(GP_managerEndTest, AHitAreaKillIsCountedAndOnlyAHeadShotIsAnnounced) {
  struct Case {
    const char* area;
    bool announced;
  };
  startMission1();
  for (const Case& c : {Case{"BodyShot", false}, Case{"HeadShot", true}}) {
    SCOPED_TRACE(c.area);
    // The counter is set again for each area, since each has a key of its own.
    prefs().setInt(StoredKeys::killsByArea(c.area), 6);
    manager().SaveTotalHeadShoot(c.area);
    EXPECT_EQ(prefs().getInt(StoredKeys::killsByArea(c.area)), 7);
    EXPECT_EQ(slidIn("HeadShoot"), c.announced);
  }
}

// Sums of stored counters stop at the largest whole number: a wrapped balance would turn a
// rich player's cash negative.
TEST_F(GP_managerEndTest, StoredCountersStopAtTheLargestNumberInsteadOfWrapping) {
  struct Case {
    const char* name;
    std::string key;
    int stored;
    // Run after the mission has started, so that manager() finds the one in the new scene.
    std::function<void()> act;
    int expected;
  };
  const int most = std::numeric_limits<int>::max();
  // With no kills a lost mission pays 12. From 12 below the limit the sum lands exactly on it, and
  // from 13 below it ends one short, which shows that the guard does not cut in too early. The
  // other cases start at the limit and try to add one.
  const std::vector<Case> cases = {
      {"the mission's cash reward", StoredKeys::TotalDoller, most, [this] { manager().GameOver(); },
       most},
      {"a reward that only just fits", StoredKeys::TotalDoller, most - 12,
       [this] { manager().GameOver(); }, most},
      {"a reward just short of the top", StoredKeys::TotalDoller, most - 13,
       [this] { manager().GameOver(); }, most - 1},
      {"kills in all missions", StoredKeys::TotalKillsAllMissions, most, [this] { kill(1); }, most},
      {"kills by weapon", StoredKeys::killsByWeapon("Crossbow"), most, [this] { kill(1); }, most},
      {"kills by hit area", StoredKeys::killsByArea("BodyShot"), most,
       [this] { manager().SaveTotalHeadShoot("BodyShot"); }, most},
      {"armour granted by the offer", StoredKeys::TotalArmor, most,
       [this] { manager().jsjsjsjsjsjjsjsjsjs(); }, most},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPref::CurrentWeaponName = "Crossbow";
    // The value is stored before the start, so the mission begins with the full counter.
    prefs().setInt(c.key, c.stored);
    startMission1();
    c.act();
    EXPECT_EQ(prefs().getInt(c.key), c.expected);
  }
}

// ---------------------------------------------------------------- the rating prompt

TEST_F(GP_managerEndTest, TheRatingPromptFollowsAWinOnRealTimeUntilThePlayerHasRated) {
  struct Case {
    const char* name;
    bool online;
    int rated;
    bool prompted;
  };
  // The prompt needs both a connection and a player who has not rated yet; each of the last two
  // cases takes one of these away.
  for (const Case& c : {Case{"online", true, 0, true}, Case{"offline", false, 0, false},
                        Case{"rated", true, 1, false}}) {
    SCOPED_TRACE(c.name);
    prefs().setInt(StoredKeys::IsRate, c.rated);
    prefs().setInt(StoredKeys::TotalUnlockLevels, 1);
    GP_manager::networkReachable = c.online;
    startMission1(1);
    LogCapture log;
    kill(1);
    // The panel stops game time 2 s after the kill. A prompt that appears between 2.6 s and 2.8 s
    // must therefore be waiting on real time, or it would never come.
    runSeconds(2.6f);
    EXPECT_FALSE(log.contains("enjoying window"));
    runSeconds(0.2f);  // the complete panel has stopped game time by now
    EXPECT_EQ(log.contains("enjoying window"), c.prompted);
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalUnlockLevels), 2) << "unlocked all the same";
  }
}

TEST_F(GP_managerEndTest, RatingStoresThatThePlayerHasRated) {
  startMission1();
  // The rating is recorded by the call itself, and this stored value keeps the prompt from showing
  // after later wins.
  manager().RateUs("market://details");
  EXPECT_EQ(prefs().getInt(StoredKeys::IsRate), 1);
  manager().EnjoyingWindow_out();
}

}  // namespace
}  // namespace rl::test
