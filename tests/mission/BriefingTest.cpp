/*
 * Follows a mission from the menu to the end of its briefing, then tests the typed lines by
 * themselves. The first group plays real scenes: the intro, where there is one, gives way to the
 * typed briefing, and a replay goes straight to the task notice. The second builds Typewriter
 * objects by hand, links some of them as a chain and steps frames, counting 60 to the second.
 * PlayerPref carries the chosen mission between the menu, the scenes and the lines, so it has to
 * be set before they read it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/BriefingFixture.h"
#include "mission/GP_animation.h"
#include "mission/Info.h"
#include "mission/Typewriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace rl::test {
namespace {

// ---------------------------------------------------------------- the way in

struct OpeningCase {
  int mission;
  bool intro;
  bool briefing;
};

TEST_F(BriefingFixture, AMissionFromTheMenuOpensWithTheIntroOnlyForTheFirstTwo) {
  for (const OpeningCase& c :
       {OpeningCase{1, true, false}, OpeningCase{2, true, false}, OpeningCase{3, false, true}}) {
    SCOPED_TRACE(c.mission);
    playFromMenu(c.mission);
    EXPECT_EQ(briefing("LevelOneInfo").activeSelf(), c.intro);
    EXPECT_EQ(briefing("MissionBriefing").activeSelf(), c.briefing);
    EXPECT_FALSE(slidIn("TargetTask")) << "the task follows the briefing";
    EXPECT_FALSE(PlayerPref::IsComeFromMenu) << "a replay will skip it";
  }
}

TEST_F(BriefingFixture, TheIntroHandsOverToTheTypedBriefingAndGoes) {
  playFromMenu(1);
  const Info& intro = *briefing("LevelOneInfo").component<Info>();
  const float skiptime = static_cast<float>(intro.skiptime);
  // The skip time comes from the scene, so the test follows its data. Checking 0.1 s before and
  // 0.1 s after leaves room for the frames playFromMenu has already run.
  runSeconds(skiptime - 0.1f);
  EXPECT_FALSE(briefing("MissionBriefing").activeSelf());
  EXPECT_TRUE(object("/GP_Manager/Briefing").component<Canvas>()->raycasterEnabled)
      << "the skip control takes taps";
  runSeconds(0.2f);
  EXPECT_TRUE(briefing("MissionBriefing").activeSelf());
  runSeconds(1);
  EXPECT_EQ(engine.find("/GP_Manager/Briefing/LevelOneInfo"), nullptr);
}

TEST_F(BriefingFixture, SkippingTheIntroShowsTheBriefingAtOnceAndOnlyOnce) {
  playFromMenu(2);
  runSeconds(1);
  const std::string skip = "/GP_Manager/Briefing/LevelOneInfo/Skip";
  // No frame runs between the press and the two checks below, so the switch has to happen inside
  // the click itself.
  ASSERT_TRUE(object(skip).component<Button>()->press());
  EXPECT_TRUE(briefing("MissionBriefing").activeSelf());
  EXPECT_FALSE(briefing("LevelOneInfo").activeSelf());
  Typewriter& first = *briefing("MissionBriefing/LineName").component<Typewriter>();
  runSeconds(0.5f);
  // A copy, because the briefing and this typewriter are destroyed during the ten seconds that
  // follow.
  const std::string typed = first.MissionDetailsTextField->text;
  EXPECT_FALSE(typed.empty());
  runSeconds(10);
  EXPECT_EQ(engine.find("/GP_Manager/Briefing/MissionBriefing"), nullptr)
      << "the briefing ended once, not restarted by the intro's own timer";
}

TEST_F(BriefingFixture, AReplayShowsOnlyTheTargetTask) {
  playFromMenu(1);
  manager().Replay();
  engine.frame();
  engine.frame();
  EXPECT_FALSE(briefing("LevelOneInfo").activeSelf());
  EXPECT_FALSE(briefing("MissionBriefing").activeSelf());
  EXPECT_TRUE(slidIn("TargetTask"));
  runSeconds(10.1f);
  EXPECT_FALSE(slidIn("TargetTask"));
}

TEST_F(BriefingFixture, TheTaskFromTheMenuIsTheCatalogueKeyAfterNextMissionItsTranslation) {
  playFromMenu(1);
  EXPECT_EQ(PlayerPref::MissionTask, menuCatalogue.tasks[0]) << "kept as the catalogue has it";
  EXPECT_EQ(PlayerPref::MissionName, menuCatalogue.names[0]);
  EXPECT_EQ(text("TargetTask/TxtTargetTask"), "Eliminate all enemies in the first mission")
      << "the notice shows it in the player's language";

  useMenuCatalogue();
  kill(PlayerPref::TotalEnemy);
  runSeconds(2.1f);
  manager().NextMission();
  engine.frame();
  ASSERT_EQ(engine.scenes().activeScene().name, "Mission2");
  // By this route the stored task is already the translation, whereas the menu route above stores
  // the catalogue's key and translates only for display.
  EXPECT_EQ(PlayerPref::MissionTask, "Defuse both time bombs before the countdown ends");
  EXPECT_EQ(PlayerPref::MissionName, "Desert Camp");
  EXPECT_EQ(PlayerPref::TotalEnemy, 15);
  EXPECT_EQ(text("TargetTask/TxtTargetTask"), "Defuse both time bombs before the countdown ends");
  EXPECT_TRUE(briefing("LevelOneInfo").activeSelf()) << "next mission opens with its briefing";
}

// ---------------------------------------------------------------- the typed lines

/// Briefing lines on objects of their own, outside any mission.
class TypewriterTest : public MissionFixture {
 protected:
  Typewriter& line(const std::string& name, const std::string& textToWrite = "") {
    SceneObject& o = engine.createObject(name);
    Text& field = o.addComponent<Text>();
    Typewriter& t = o.addComponent<Typewriter>();
    t.MissionDetailsTextField = &field;
    t.textToWrite = textToWrite;
    return t;
  }
  // Counts characters, not bytes: a Chinese character here takes three bytes in UTF-8, so the
  // string's own size would be too large.
  static size_t typed(const Typewriter& t) {
    return Typewriter::characters(t.MissionDetailsTextField->text).size();
  }
};

TEST_F(TypewriterTest, ThirtyCharactersTypeInSixTenthsOfASecond) {
  // Chinese characters are one character each, however many bytes they take.
  Typewriter& t = line("Line", "初始化任务序列 Initialising now......");
  ASSERT_EQ(Typewriter::characters(t.textToWrite).size(), 30u);
  // At 0.02 s a character the first appears at 0 s and the thirtieth at 0.58 s. After 17 frames,
  // 0.283 s, 14 intervals have passed and 15 characters show. The index moves on only when the
  // last interval has run out too, at 0.6 s.
  t.StartTyping();
  EXPECT_EQ(typed(t), 1u) << "the first character at once";
  engine.runFrames(17);  // 0.283 s
  EXPECT_EQ(typed(t), 15u);
  engine.runFrames(18);  // 0.583 s: the last character is due at 0.58 s
  EXPECT_EQ(t.MissionDetailsTextField->text, t.textToWrite);
  EXPECT_EQ(t.detailsTypingIndex, 0);
  engine.runFrames(2);  // past 0.6 s
  EXPECT_EQ(t.detailsTypingIndex, 1);
}

TEST_F(TypewriterTest, ALineStartsTheNextAsItEndsAndTheLastEndsTheBriefingASecondLater) {
  for (const bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped mid-line" : "typed to the end");
    SceneObject& panel = engine.createObject("Panel");
    // Turns false once the panel is destroyed, so the test can ask about it without touching a
    // dead object.
    const Ref<SceneObject> info(&panel);
    Typewriter& first = line("First", "任务开始了");
    Typewriter& second = line("Second", "OK");
    first.nextTypewriter = &second;
    second.info = info;
    first.StartTyping();
    engine.runFrames(3);  // 0.05 s: 3 of 5 characters
    if (skipped) {
      // A skip freezes this line at 3 characters and breaks the chain: the second line never
      // starts, so the panel stays.
      first.doSkip = true;
    }
    engine.runFrames(6);
    EXPECT_EQ(typed(first), skipped ? 3u : 5u);
    EXPECT_EQ(second.MissionDetailsTextField->text, skipped ? "" : "OK");
    // When nothing is skipped, the first line ends at 0.1 s and the second needs 0.04 s more. With
    // the one-second wait the briefing ends near 1.14 s, and the 69 frames run by then reach 1.15
    // s.
    engine.runFrames(60);
    EXPECT_EQ(static_cast<bool>(info), skipped) << "the briefing ends only when typed out";
    EXPECT_EQ(first.detailsTypingIndex, skipped ? 0 : 1);
    if (info) {
      engine.destroy(*info);
    }
  }
}

struct LineCase {
  const char* what;
  bool name, date, location, initialize;
  const char* shown;
};

TEST_F(TypewriterTest, EachLineTakesItsRowOfTheMissionFromTheCatalogueInThePlayersLanguage) {
  SceneObject& catalogue = engine.createObject("AllMissionInfo");
  AllMissionInfo& table = catalogue.addComponent<AllMissionInfo>();
  table.MissionName = {"围墙前哨", "沙漠营地", "机密工厂"};
  table.MissionTask = {"在第一次任务中消灭所有敌人", "在倒计时结束前拆除两枚定时炸弹",
                       "摧毁工厂里的电脑，当心地雷"};
  table.MissionDate = {"2026年3月12日", "2026年4月2日", "2026年5月19日"};
  table.MissionLocation = {"草原上的围墙前哨", "山谷中的沙漠营地", "北方工业区的工厂"};
  table.TotalKillInMission = {15, 15, 16};
  // Counts from 1, so 3 picks the third row of each list above.
  PlayerPref::MissionNo = 3;
  const LineCase cases[] = {
      {"name", true, false, false, false, "Mission: The Secret Factory"},
      {"date", false, true, false, false, "Date: 19 May 2026"},
      {"location", false, false, true, false,
       "Location: A factory in the northern industrial zone"},
      {"initialising", false, false, false, true, "Initializing mission sequence......"},
      {"the first flag wins", false, true, true, true, "Date: 19 May 2026"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Typewriter& t = line(c.what);
    // With several flags set, the date is chosen ahead of location and initialising, as the last
    // case shows.
    t.IsName = c.name;
    t.IsDate = c.date;
    t.IsLocation = c.location;
    t.IsInitialize = c.initialize;
    t.StartTyping();
    // 120 frames are 2 s, enough for 100 characters; the longest line here has 51.
    engine.runFrames(120);
    EXPECT_EQ(t.MissionDetailsTextField->text, c.shown);
  }
}

}  // namespace
}  // namespace rl::test
