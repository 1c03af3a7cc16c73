#include "mission/TimeBomb.h"

#include <gtest/gtest.h>

#include <string>

#include "mission/GP_animation.h"
#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/TextMesh.h"

namespace rl::test {
namespace {

/// A yard with the look camera at eye height facing +Z, a wall to its right and, straight
/// ahead, time bombs whose box is deep enough that the look reaches it from 6 m: so the
/// distance rule, not the look's reach, decides. The mission's notices are on
/// "GP_Manager"; no player, so the mission manager stays out of the way.
class TimeBombTest : public MissionFixture {
 protected:
  static constexpr float kEye = 1.6f;

  /// A bomb at `distance` m ahead; `x` to the side.
  static std::string bomb(const std::string& name, float distance, float x = 0) {
    const std::string path = "/" + name;
    return R"({"name": ")" + name + R"(", "tag": "timeBomb", "position": [)" + std::to_string(x) +
           ", " + std::to_string(kEye) + ", " + std::to_string(distance) +
           R"(],
      "components": [
        {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 2.4]}},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}},
        {"type": "TimeBomb", "fields": {"TxtTimeBump": ")" +
           path + R"(/Countdown", "Bar": ")" + path + R"(/Bar",
          "SparkEffect": ")" +
           path + R"(/Spark", "TxtDiffuse": ")" + path + R"(/Defused",
          "MMIcon": ")" +
           path + R"(/Marker"}}],
      "children": [
        {"name": "Countdown", "components": [{"type": "TextMesh"}]},
        {"name": "Bar", "components": [{"type": "TextMesh"}]},
        {"name": "Spark", "active": false},
        {"name": "Defused", "active": false},
        {"name": "Marker", "components": [{"type": "MinimapMarker", "fields": {"kind": "bomb"}}]}]})";
  }

  void loadYard(const std::string& bombs) {
    PlayerPref::is_apply_chang = true;
    PlayerPref::ExtraTask_achivement = 0;
    PlayerPref::TotalExtraTask = 2;
    PlayerPref::DefuseBombTime = 2;
    const std::string scene = R"({"objects": [
      {"name": "GP_Manager", "template": "MissionHud"},
      {"name": "Weapon Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]},
      {"name": "Wall", "position": [3, 1.6, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.3, 4, 4]}}]}, )" +
                              bombs + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    engine.frame();
  }

  TimeBomb& timeBomb(const std::string& name = "Bomb") {
    return *object("/" + name).component<TimeBomb>();
  }
  std::string shownOn(const std::string& path) { return object(path).component<TextMesh>()->text; }

  /// Turns the look: yaw to the right and pitch down, in degrees.
  void look(float yaw, float pitch = 0) {
    object("/Weapon Camera").transform().setEulerAngles(Vec3{pitch, yaw, 0});
  }
  void lookAhead() { look(0); }
  void lookAtWall() { look(90); }
};

TEST_F(TimeBombTest, TheLookDefusesWithinSixMetresOnly) {
  struct Case {
    float distance;
    bool defuses;
  };
  for (const Case c : {Case{5.5f, true}, Case{5.9f, true}, Case{6.0f, false}, Case{6.1f, false}}) {
    SCOPED_TRACE(c.distance);
    loadYard(bomb("Bomb", c.distance));
    lookAhead();
    runSeconds(2.9f);
    EXPECT_FALSE(timeBomb().IsDifuseBump) << "a full defusing takes three seconds";
    EXPECT_EQ(timeBomb().IsStartDufusingBomp, c.defuses);
    runSeconds(0.2f);
    EXPECT_EQ(timeBomb().IsDifuseBump, c.defuses);
    EXPECT_EQ(PlayerPref::ExtraTask_achivement, c.defuses ? 1 : 0);
  }
}

TEST_F(TimeBombTest, AnInterruptedDefusingResumesWhereItStopped) {
  loadYard(bomb("Bomb", 3));
  lookAhead();
  runSeconds(1);  // 6 → 1 over three seconds
  EXPECT_NEAR(timeBomb().defusetime, 6 - 5.0f / 3, 0.05f);
  EXPECT_EQ(shownOn("/Bomb/Bar"), "----");

  lookAtWall();
  engine.frame();
  EXPECT_FALSE(timeBomb().IsStartDufusingBomp);
  const float reached = timeBomb().defusetime;
  runSeconds(2);
  EXPECT_FLOAT_EQ(timeBomb().defusetime, reached) << "the progress waits while the look is away";

  // Back on the bomb: v → 1 over v × 0.5 s, about 2.2 s rather than the 2 s left of the
  // first run or a fresh three.
  lookAhead();
  runSeconds(reached * 0.5f - 0.1f);
  EXPECT_FALSE(timeBomb().IsDifuseBump);
  runSeconds(0.2f);
  EXPECT_TRUE(timeBomb().IsDifuseBump);
}

TEST_F(TimeBombTest, TheOpenSkyLeavesTheDefusingGoingAndAWallStopsIt) {
  struct Case {
    const char* lookedAt;
    float yaw, pitch;
    bool defused;
  };
  for (const Case c : {Case{"sky", 0, -80, true}, Case{"wall", 90, 0, false}}) {
    SCOPED_TRACE(c.lookedAt);
    loadYard(bomb("Bomb", 3));
    lookAhead();
    runSeconds(0.5f);
    look(c.yaw, c.pitch);
    runSeconds(3);
    EXPECT_EQ(timeBomb().IsDifuseBump, c.defused);
    EXPECT_EQ(timeBomb().IsStartDufusingBomp, c.defused);
  }
}

TEST_F(TimeBombTest, ALookOnOneBombDefusesThatBombAlone) {
  // Two bombs a metre apart: the look on the first is also within six metres of the second.
  loadYard(bomb("Bomb", 3) + ", " + bomb("Neighbour", 3, 1));
  lookAhead();
  runSeconds(3.2f);
  EXPECT_TRUE(timeBomb().IsDifuseBump);
  EXPECT_FALSE(timeBomb("Neighbour").IsStartDufusingBomp);
  EXPECT_FALSE(timeBomb("Neighbour").IsDifuseBump);
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1);
}

TEST_F(TimeBombTest, ADefusedBombCountsShowsTheNoticeAndGoesQuiet) {
  loadYard(bomb("Bomb", 3) + ", " + bomb("Second", 3, -1.5f));
  lookAhead();
  runSeconds(1);
  EXPECT_EQ(shownOn("/Bomb/Bar"), "----");
  runSeconds(2.2f);

  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "拆除炸弹  1/2");
  EXPECT_TRUE(slidIn("ExtraTaskComplete"));
  EXPECT_EQ(shownOn("/Bomb/Countdown"), "停止");
  EXPECT_EQ(shownOn("/Bomb/Bar"), "");
  EXPECT_TRUE(object("/Bomb/Spark").activeSelf());
  EXPECT_FALSE(object("/Bomb").component<AudioSource>()->enabled()) << "the ticking stops";
  EXPECT_FALSE(object("/Bomb/Marker").component<MinimapMarker>()->visible());

  // Two seconds on: the label replaces the spark, the display goes blank, the marker goes.
  runSeconds(2.1f);
  EXPECT_TRUE(object("/Bomb/Defused").activeSelf());
  EXPECT_FALSE(object("/Bomb/Spark").activeSelf());
  EXPECT_EQ(shownOn("/Bomb/Countdown"), "");
  EXPECT_EQ(engine.find("/Bomb/Marker"), nullptr);

  // A second call of the end counts nothing more.
  timeBomb().EndDefusingBomb();
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1);

  // The second bomb makes two of two.
  timeBomb("Second").EndDefusingBomb();
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "拆除炸弹  2/2");
}

TEST_F(TimeBombTest, TheCountdownShowsWholeSecondsLeft) {
  struct Case {
    float secondsLeft;
    const char* shown;
  };
  for (const Case c :
       {Case{120, "02:00"}, Case{119.9999f, "02:00"}, Case{119.6f, "01:59"}, Case{60, "01:00"},
        Case{59.7f, "00:59"}, Case{0.4f, "00:00"}, Case{-3, "00:00"}}) {
    SCOPED_TRACE(c.secondsLeft);
    EXPECT_EQ(TimeBomb::countdownText(c.secondsLeft), c.shown);
  }

  // On the bomb: the two minutes the yard gives, taken a moment after the start.
  loadYard(bomb("Bomb", 8));  // out of reach: nobody defusing
  runSeconds(0.4f);
  EXPECT_FLOAT_EQ(timeBomb().RemainingTime, 120);
  EXPECT_EQ(shownOn("/Bomb/Countdown"), "01:59");
  EXPECT_FLOAT_EQ(timeBomb().seconds, 59);
  runSeconds(119.2f);
  EXPECT_EQ(shownOn("/Bomb/Countdown"), "00:00");
  EXPECT_FLOAT_EQ(timeBomb().minutes, 0);
}

TEST_F(TimeBombTest, TheProgressBarShowsOneDashPerWholeUnit) {
  struct Case {
    float t;
    const char* shown;
  };
  for (const Case c : {Case{6, "------"}, Case{5.5f, "-----"}, Case{4, "----"}, Case{2.9f, "--"},
                       Case{1, "-"}, Case{0.5f, ""}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(TimeBomb::progressText(c.t), c.shown);
  }
  loadYard(bomb("Bomb", 3));
  timeBomb().UpdateDefusingBomb(3);
  timeBomb().UpdateDefusingBomb(7);
  EXPECT_EQ(shownOn("/Bomb/Bar"), "---") << "above six the bar keeps its dashes";
}

/// The shipped desert camp: two bombs, fifteen guards, the clock.
class DesertCampBombsTest : public MissionFixture {
 protected:
  TimeBomb& campBomb(const std::string& name) {
    return *object("/Bombs/" + name).component<TimeBomb>();
  }
};

TEST_F(DesertCampBombsTest, TheMissionIsWonWithTheKillsAndBothBombs) {
  startMission2(15);
  runSeconds(1);
  EXPECT_FLOAT_EQ(campBomb("Bomb Command Tent").RemainingTime,
                  static_cast<float>(PlayerPref::DefuseBombTime) * 60);
  kill(15);
  runSeconds(2.5f);
  EXPECT_FALSE(shown("Gamecompleted")) << "the bombs are still ticking";

  campBomb("Bomb Command Tent").EndDefusingBomb();
  runSeconds(2.5f);
  EXPECT_FALSE(shown("Gamecompleted")) << "one of two";
  campBomb("Bomb Fuel Store").EndDefusingBomb();
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "拆除炸弹  2/2");
  runSeconds(1.9f);
  EXPECT_FALSE(shown("Gamecompleted"));
  runSeconds(0.2f);
  EXPECT_TRUE(shown("Gamecompleted"));
}

TEST_F(DesertCampBombsTest, BombsDefusedFirstLeaveTheWinToTheLastKill) {
  startMission2(15);
  runSeconds(1);
  campBomb("Bomb Command Tent").EndDefusingBomb();
  campBomb("Bomb Fuel Store").EndDefusingBomb();
  kill(14);
  runSeconds(2.5f);
  EXPECT_FALSE(shown("Gamecompleted"));
  kill(1);
  runSeconds(2.1f);
  EXPECT_TRUE(shown("Gamecompleted"));
}

}  // namespace
}  // namespace rl::test
