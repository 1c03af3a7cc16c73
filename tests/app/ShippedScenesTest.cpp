#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "mission/MissionFixture.h"
#include "platform/core/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/terrain/Terrain.h"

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

float pathLength(const std::vector<Vec3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) {
    length += glm::length(corners[i] - corners[i - 1]);
  }
  return length;
}

// The player starts on the ground of the level (not above it, not under it), on the
// terrain's surface as footsteps will hear it; agents can walk from there into the level,
// and its walls stand in their way.
TEST_F(ShippedScenesTest, EachMissionPutsThePlayerOnGroundThatAgentsWalkAndWallsBlock) {
  struct Case {
    const char* scene;
    const char* surface;
    Vec3 outside, inside;  // either side of a wall, well away from its gate
  };
  for (const Case& c : {Case{"Mission1", "Dirt", {-13, 0, 23}, {-13, 0, 27}},
                        Case{"Mission2", "Dirt", {-14, 0, 5.5f}, {-14, 0, 10.5f}}}) {
    SCOPED_TRACE(c.scene);
    loadMission(c.scene);
    // The player's origin is the middle of its body's capsule; the ray looks past the body.
    const SceneObject& player = object("/FPS Player");
    const CapsuleCollider* body = player.component<CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    const Vec3 start = player.transform().position() - Vec3{0, body->height / 2, 0};
    const uint32_t notThePlayer = ~(1u << player.layer());
    const std::optional<RaycastHit> ground =
        engine.service<Physics>()->raycast(start + Vec3{0, 2, 0}, {0, -1, 0}, 5, notThePlayer);
    ASSERT_TRUE(ground.has_value()) << "something under the player's feet";
    EXPECT_NEAR(ground->point.y, start.y, 0.1f);
    const Terrain* terrain = ground->collider->object().component<Terrain>();
    ASSERT_NE(terrain, nullptr) << "the player starts on the terrain";
    ASSERT_NE(terrain->dominantLayerAt(start), nullptr);
    EXPECT_EQ(terrain->dominantLayerAt(start)->surfaceTag, c.surface);

    const Navigation& nav = *engine.service<Navigation>();
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav.findPath(start, c.inside, corners)) << "from the start into the level";
    ASSERT_TRUE(nav.findPath(c.outside, c.inside, corners));
    EXPECT_GT(pathLength(corners), 3 * glm::length(c.inside - c.outside)) << "round by the gate";
  }
}

}  // namespace
}  // namespace rl::test
