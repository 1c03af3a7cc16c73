#pragma once

#include <string>
#include <vector>

#include "menu/Loading.h"
#include "mission/MissionFixture.h"
#include "platform/core/SceneManager.h"
#include "state/AllMissionInfo.h"

namespace rl::test {

/// The shipped game started as a player starts it: from the menu, through its loader.
class BriefingFixture : public MissionFixture {
 protected:
  /// The menu's mission loader.
  Loading& loader() { return *engine.findComponents<Loading>().front(); }

  /// Loads the menu and keeps a copy of its mission catalogue.
  void openMenu() {
    ASSERT_TRUE(engine.scenes().loadScene("Menu"));
    const AllMissionInfo& table = *object("/AllMissionInfo").component<AllMissionInfo>();
    menuCatalogue = {table.MissionName, table.MissionTask, table.MissionDate, table.MissionLocation,
                     table.TotalKillInMission};
  }

  /// Chooses `mission` in the menu and runs frames until its scene has started.
  void playFromMenu(int mission) {
    openMenu();
    loader().LoadLevel(mission);
    const std::string scene = "Mission" + std::to_string(mission);
    for (int i = 0; i < 600 && engine.scenes().activeScene().name != scene; ++i) {
      engine.frame();
    }
    ASSERT_EQ(engine.scenes().activeScene().name, scene);
    engine.frame();  // the mission's components start
  }

  /// The mission scene's catalogue made the menu's, as every scene's is meant to be.
  void useMenuCatalogue() {
    AllMissionInfo& table = *object("/AllMissionInfo").component<AllMissionInfo>();
    table.MissionName = menuCatalogue.names;
    table.MissionTask = menuCatalogue.tasks;
    table.MissionDate = menuCatalogue.dates;
    table.MissionLocation = menuCatalogue.locations;
    table.TotalKillInMission = menuCatalogue.kills;
  }

  /// A widget of the briefing's canvas, by its path below "/GP_Manager/Briefing".
  SceneObject& briefing(const std::string& path) { return object("/GP_Manager/Briefing/" + path); }

  struct Catalogue {
    std::vector<std::string> names, tasks, dates, locations;
    std::vector<int> kills;
  } menuCatalogue;
};

}  // namespace rl::test
