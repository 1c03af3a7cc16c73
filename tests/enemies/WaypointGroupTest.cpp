#include <gtest/gtest.h>

#include "enemies/WaypointGroup.h"
#include "mission/MissionFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace rl::test {
namespace {

using WaypointGroupTest = MissionFixture;

// A route is its object's children, in child order, as the scene lists them; an empty
// route has no points.
TEST_F(WaypointGroupTest, TheRouteIsTheChildrenInTheirOrder) {
  ASSERT_TRUE(engine.scenes().loadSceneText("routes", R"({"objects": [
    {"name": "Route", "components": [{"type": "WaypointGroup"}], "children": [
      {"name": "Gate", "position": [0, 0, 5]},
      {"name": "Tower", "position": [10, 0, 5]},
      {"name": "Yard", "position": [10, 0, -5]}]},
    {"name": "Empty", "components": [{"type": "WaypointGroup"}]}]})"));
  engine.frame();
  const WaypointGroup& route = *object("/Route").component<WaypointGroup>();
  ASSERT_EQ(route.wayPoints.size(), 3u);
  const char* const names[] = {"Gate", "Tower", "Yard"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(route.wayPoints[i]->object().name(), names[i]);
  }
  EXPECT_TRUE(object("/Empty").component<WaypointGroup>()->wayPoints.empty());
}

}  // namespace
}  // namespace rl::test
