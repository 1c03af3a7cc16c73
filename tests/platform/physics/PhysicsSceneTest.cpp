#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

constexpr const char* kYard = R"({
  "name": "Yard",
  "settings": {"gravity": [0, -2, 0]},
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [40, 1, 40], "navigationStatic": true}}]},
    {"name": "Mine", "layer": 5, "position": [3, 0, 0], "components": [
      {"type": "SphereCollider", "fields": {"radius": 1.5, "isTrigger": true}}]},
    {"name": "Barrel", "layer": 2, "position": [0, 3, 0], "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.2}},
      {"type": "RigidBody", "fields": {"mass": 30, "angularDrag": 0.2}}]},
    {"name": "Rock", "position": [-3, 1, 0], "components": [
      {"type": "BoxCollider", "enabled": false}]}
  ]
})";

TEST_F(PhysicsTest, ScenesBringTheirCollidersBodiesAndGravity) {
  ASSERT_TRUE(engine.scenes().loadSceneText("Yard", kYard));
  EXPECT_EQ(physics->gravity(), Vec3(0, -2, 0));

  auto mine = physics->raycast({3, 10, 0}, {0, -1, 0}, 20, 1u << 5);
  ASSERT_TRUE(mine.has_value());
  EXPECT_NEAR(mine->point.y, 1.5f, 1e-3);
  EXPECT_FALSE(
      physics->raycast({3, 10, 0}, {0, -1, 0}, 20, 1u << 5, QueryTriggers::Ignore).has_value());
  EXPECT_FALSE(physics->raycast({-3, 10, 0}, {0, -1, 0}, 8.5f).has_value());  // the rock is off

  RigidBody* barrel = engine.find("Barrel")->component<RigidBody>();
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->mass, 30);
  runSeconds(3);
  EXPECT_NEAR(barrel->position().y, 0.6f, 0.05f);  // standing on the ground
  auto top = physics->raycast({0, 10, 0}, {0, -1, 0}, 20, 1u << 2);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->rigidbody, barrel);
  EXPECT_NEAR(top->point.y, 1.2f, 0.05f);
}

TEST_F(PhysicsTest, ABadGravitySettingIsReportedAndIgnored) {
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText(
      "Odd", R"({"name": "Odd", "settings": {"gravity": "down"}, "objects": []})"));
  EXPECT_TRUE(log.contains("settings.gravity must be three numbers"));
  EXPECT_EQ(physics->gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace rl::test
