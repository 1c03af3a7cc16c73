#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "mission/MissionFixture.h"
#include "platform/core/Log.h"

namespace rl::test {
namespace {

using ShippedScenesTest = MissionFixture;

// Every scene the game ships loads and runs its first seconds without a complaint.
TEST_F(ShippedScenesTest, EverySceneInTheIndexLoadsAndRunsWithoutWarnings) {
  std::ifstream in(engine.dataRoot() / "scenes" / "index.json");
  const nlohmann::json index = nlohmann::json::parse(in);
  ASSERT_GE(index.at("scenes").size(), 3u) << "the menu and at least two missions";
  for (const auto& name : index.at("scenes")) {
    SCOPED_TRACE(name.get<std::string>());
    LogCapture log;
    ASSERT_TRUE(engine.scenes().loadScene(name.get<std::string>()));
    runSeconds(2);
    for (const LogLine& line : log.lines()) {
      EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    }
  }
}

TEST_F(ShippedScenesTest, MissionScenesCarryTheObjectsTheGameLooksUpByName) {
  for (const char* scene : {"Mission1", "Mission2"}) {
    SCOPED_TRACE(scene);
    loadMission(scene);
    for (const char* name : {"GP_Manager", "FPS Player", "Main Camera", "AllMissionInfo"}) {
      EXPECT_NE(engine.find(name), nullptr) << name;
    }
    EXPECT_GE(object("/AllMissionInfo").component<AllMissionInfo>()->missionCount(), 5);
  }
}

}  // namespace
}  // namespace rl::test
