#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/render/Camera.h"

namespace rl::test {
namespace {

using MissionHudTemplateTest = MissionFixture;

/// The extra task a placement of the HUD template ends up with.
struct ExtraTask {
  int minutes;
  bool picked;
  int units;
};

void expectTask(const GP_manager& manager, const ExtraTask& task) {
  EXPECT_EQ(manager.GPMissionInfo.TotalExtraItemTime, task.minutes);
  EXPECT_EQ(manager.GPMissionInfo.IsExtraItemPick, task.picked);
  EXPECT_EQ(manager.GPMissionInfo.TotalExtraItemPick, task.units);
}

// Two placements of the one HUD template in one scene: each copy keeps the values set on
// it (or the template's own) and its display references point into that copy.
TEST_F(MissionHudTemplateTest, EachPlacementKeepsItsOwnValuesAndPointsIntoItsOwnCopy) {
  ASSERT_TRUE(engine.scenes().loadSceneText("huds.json", R"({"name": "Huds", "objects": [
      {"name": "HudA", "template": "MissionHud",
       "components": [{"type": "GP_manager", "fields": {"GPMissionInfo":
           {"TotalExtraItemTime": 2, "IsExtraItemPick": true, "TotalExtraItemPick": 2}}}]},
      {"name": "HudB", "template": "MissionHud"}]})"));
  const GP_manager& a = *object("/HudA").component<GP_manager>();
  const GP_manager& b = *object("/HudB").component<GP_manager>();
  expectTask(a, {2, true, 2});
  expectTask(b, {0, false, 0});
  EXPECT_EQ(a.GPMain.TxtTime.get(), object("/HudA/Canvas/TxtTime").component<Text>());
  EXPECT_EQ(b.GPMain.TxtTime.get(), object("/HudB/Canvas/TxtTime").component<Text>());
  EXPECT_EQ(a.GPGamePause.Pause.get(), &object("/HudA/Canvas/Pause"));
  EXPECT_EQ(b.GPGamePause.Pause.get(), &object("/HudB/Canvas/Pause"));
  EXPECT_FALSE(a.hints.empty());
  EXPECT_EQ(a.hints, b.hints);
}

// Each mission places the template with its own extra task and its own weapon camera.
TEST_F(MissionHudTemplateTest, TheMissionsPlaceItWithTheirOwnExtraTask) {
  struct Case {
    const char* scene;
    ExtraTask task;
  };
  for (const Case& c : {Case{"Mission1", {0, false, 0}}, Case{"Mission2", {4, true, 2}}}) {
    SCOPED_TRACE(c.scene);
    loadMission(c.scene);
    expectTask(manager(), c.task);
    EXPECT_EQ(manager().GPMain.TxtTime.get(), hud("TxtTime").component<Text>());
    EXPECT_EQ(manager().GPZoom.WeaponCamera.get(),
              object("/Main Camera/Weapon Camera").component<Camera>());
  }
}

}  // namespace
}  // namespace rl::test
