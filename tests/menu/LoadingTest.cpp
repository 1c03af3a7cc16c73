/*
 * Tests how choosing a mission records its details, starts the scene load and shows its progress,
 * and that a bad choice leaves everything as it was. Each test opens the menu through
 * BriefingFixture and calls LoadLevel on the loader. The result lands in static PlayerPref fields,
 * in the loader and in the engine's active scene. Which bar shows the load depends on whether the
 * menu has run a frame: before that it is the loader's own, afterwards the chosen entry's.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/MM_manager.h"
#include "mission/BriefingFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"

namespace rl::test {
namespace {

class LoadingTest : public BriefingFixture {
 protected:
  LoadingTest() { openMenu(); }
  Slider& ownBar() { return *object("/Loader/LoadingPanel/LoadingBar").component<Slider>(); }
};

TEST_F(LoadingTest, AChosenMissionIsRecordedFromTheCatalogueAndLoadsBehindTheProgressBar) {
  PlayerPref::IsComeFromMenu = false;
  engine.scenes().objectsPerFrame = 2;  // a load over several frames
  loader().LoadLevel(2);
  EXPECT_EQ(PlayerPref::MissionNo, 2);
  EXPECT_EQ(PlayerPref::LevelNo, 2);
  EXPECT_EQ(PlayerPref::MissionName, "沙漠营地") << "the key, as the catalogue holds it";
  EXPECT_EQ(PlayerPref::MissionTask, "在倒计时结束前拆除两枚定时炸弹");
  EXPECT_EQ(PlayerPref::TotalEnemy, 15);
  EXPECT_TRUE(PlayerPref::IsComeFromMenu);
  EXPECT_TRUE(loader().is_open_scene);
  EXPECT_EQ(PlayerPref::Menu_Loading.get(), &ownBar()) << "no level list has handed its bars";
  EXPECT_TRUE(object("/Loader/LoadingPanel").activeSelf());

  // Each frame the bar shows how far the load had got when the frame began.
  float loaded = loader().async->progress();
  float shown = 0;
  int frames = 0;
  // The limit of 600 frames ends the test if the load never finishes.
  while (engine.scenes().activeScene().name == "Menu" && frames < 600) {
    engine.frame();
    ++frames;
    // The frame may have switched to the mission, and the menu's bar must not be looked up after
    // that.
    if (engine.scenes().activeScene().name == "Menu") {
      EXPECT_EQ(ownBar().value(), loaded);
      EXPECT_GE(ownBar().value(), shown) << "the bar never runs back";
      shown = ownBar().value();
      loaded = loader().async->progress();
    }
  }
  // More than two frames shows that the load was really spread out by objectsPerFrame.
  EXPECT_GT(frames, 2);
  EXPECT_GT(shown, 0);
  EXPECT_EQ(engine.scenes().activeScene().name, "Mission2");
}

// The loader sits on the menu's root beside the menu controller: once the menu has started
// and built its mission list, a chosen mission loads behind that entry's own bar.
TEST_F(LoadingTest, OnceTheMenuHasStartedTheChosenEntrysOwnBarShowsTheLoad) {
  EXPECT_EQ(loader().object().component<MM_manager>(), engine.findComponent<MM_manager>());
  engine.frame();
  Slider& entryBar = *object("/MenuCanvas/LevelSelection/List/Mission3/Slider").component<Slider>();
  EXPECT_FALSE(entryBar.object().activeSelf()) << "hidden until its mission is chosen";
  loader().LoadLevel(3);
  EXPECT_EQ(PlayerPref::Menu_Loading.get(), &entryBar);
  EXPECT_TRUE(entryBar.object().activeSelf());
  EXPECT_FALSE(object("/Loader/LoadingPanel").activeSelf());
}

struct BadChoice {
  const char* why;
  int mission;
  int catalogueRows;
};

TEST_F(LoadingTest, AMissionWithNoSceneOrNoRowIsOneLineAndChangesNothing) {
  for (const BadChoice& c :
       {BadChoice{"none before the first", 0, 5}, BadChoice{"past the scene index", 6, 5},
        BadChoice{"a short catalogue", 4, 3}}) {
    SCOPED_TRACE(c.why);
    // Rows cut here are gone for later cases, as growing again adds blank ones, so the short
    // catalogue comes last.
    loader().info->MissionDate.resize(static_cast<size_t>(c.catalogueRows));
    // Known values in the fields let a partly applied choice show up in the checks below.
    PlayerPref::MissionNo = 1;
    PlayerPref::TotalEnemy = 1;
    PlayerPref::MissionTask = "task";
    PlayerPref::IsComeFromMenu = false;
    LogCapture log;
    loader().LoadLevel(c.mission);
    // A few frames give a load started by mistake the chance to leave the menu or log.
    engine.runFrames(3);
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_EQ(engine.scenes().activeScene().name, "Menu");
    EXPECT_FALSE(loader().is_open_scene);
    EXPECT_EQ(PlayerPref::MissionNo, 1);
    EXPECT_EQ(PlayerPref::TotalEnemy, 1);
    EXPECT_EQ(PlayerPref::MissionTask, "task");
    EXPECT_FALSE(PlayerPref::IsComeFromMenu);
    EXPECT_FALSE(object("/Loader/LoadingPanel").activeSelf());
  }
}

}  // namespace
}  // namespace rl::test
