/*
 * Builds scenes from JSON text and checks what the physics module makes of them: colliders,
 * triggers, layers, gravity, and bodies tied together by joints. Each test loads its text through
 * the engine's scene loader, then looks at the result from two sides, the components found by
 * object name and the answers of raycasts or moved transforms. Time passes only through
 * runSeconds, so positions read before and after it can be compared with values worked out from
 * the scene text. The expected numbers depend on the sizes and positions in the JSON, so the two
 * must be changed together.
 */
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

// The ground box is 1 high and centred at y = -0.5, which puts its top at y = 0; the heights
// expected below are measured from there.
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

  // The mask 1 << 5 lets the ray see layer 5 alone, so the ground cannot answer for the mine. The
  // sphere is centred at y = 0 with radius 1.5, hence a hit at y = 1.5. It is a trigger, so the
  // same ray with QueryTriggers::Ignore must find nothing.
  auto mine = physics->raycast({3, 10, 0}, {0, -1, 0}, 20, 1u << 5);
  ASSERT_TRUE(mine.has_value());
  EXPECT_NEAR(mine->point.y, 1.5f, 1e-3);
  EXPECT_FALSE(
      physics->raycast({3, 10, 0}, {0, -1, 0}, 20, 1u << 5, QueryTriggers::Ignore).has_value());
  // Starting at y = 10, a ray of 8.5 ends at y = 1.5, well above the ground's top, so the ground
  // cannot give a hit here.
  EXPECT_FALSE(physics->raycast({-3, 10, 0}, {0, -1, 0}, 8.5f).has_value());  // the rock is off

  RigidBody* barrel = engine.find("Barrel")->component<RigidBody>();
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->mass, 30);
  // From y = 3 to its resting height of 0.6 the barrel falls 2.4, which at gravity 2 takes about
  // 1.55 seconds; three seconds leave time to settle.
  runSeconds(3);
  // Half of the capsule's height of 1.2 is 0.6, so this also shows that the barrel is still
  // upright.
  EXPECT_NEAR(barrel->position().y, 0.6f, 0.05f);  // standing on the ground
  // The barrel's top is its centre at 0.6 plus half its height, so 1.2. The hit must also name the
  // body, not just the collider.
  auto top = physics->raycast({0, 10, 0}, {0, -1, 0}, 20, 1u << 2);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->rigidbody, barrel);
  EXPECT_NEAR(top->point.y, 1.2f, 0.05f);
}

// A setting of the wrong type does not fail the load: the scene comes up, the log names the
// setting, and gravity stays at -9.81.
TEST_F(PhysicsTest, ABadGravitySettingIsReportedAndIgnored) {
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText(
      "Odd", R"({"name": "Odd", "settings": {"gravity": "down"}, "objects": []})"));
  EXPECT_TRUE(log.contains("settings.gravity must be three numbers"));
  EXPECT_EQ(physics->gravity(), Vec3(0, -9.81f, 0));
}

// A soldier's limbs, each a box on its own bone under the one before it, posed by the
// game (kinematic) until he falls.
constexpr const char* kFallenSoldier = R"({
  "name": "Range",
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Soldier", "position": [0, 2, 0], "children": [
      {"name": "Pelvis", "components": [
        {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}},
        {"type": "RigidBody", "fields": {"isKinematic": true, "mass": 10}}],
       "children": [
        {"name": "Thigh", "position": [0.7, 0, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [1, 0.2, 0.2]}},
          {"type": "RigidBody", "fields": {"isKinematic": true, "mass": 5}},
          {"type": "HingeJoint", "fields": {"connectedBody": "/Soldier/Pelvis",
            "anchor": [-0.5, 0, 0], "axis": [0, 0, 1], "lowerLimit": -80, "upperLimit": 80}}],
         "children": [
          {"name": "Shin", "position": [1, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 0.2, 0.2]}},
            {"type": "RigidBody", "fields": {"isKinematic": true, "mass": 4}},
            {"type": "CharacterJoint", "fields": {"connectedBody": "/Soldier/Pelvis/Thigh",
              "anchor": [-0.5, 0, 0], "twistAxis": [1, 0, 0], "swingAxis": [0, 1, 0],
              "lowTwistLimit": -10, "highTwistLimit": 10, "swing1Limit": 60,
              "swing2Limit": 30, "enableCollision": true}}]}]}]}]}
  ]
})";

// Runs in two phases: first the kinematic limbs must stay exactly where the scene put them, then
// they are released and the joints alone must keep them together.
TEST_F(PhysicsTest, ARagdollFromSceneDataFallsWithItsLimbsJoined) {
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText("Range", kFallenSoldier));
  SceneObject* pelvis = engine.find("Pelvis");
  SceneObject* thigh = engine.find("Thigh");
  SceneObject* shin = engine.find("Shin");
  ASSERT_TRUE(pelvis && thigh && shin);
  const HingeJoint* hip = thigh->component<HingeJoint>();
  const CharacterJoint* knee = shin->component<CharacterJoint>();
  ASSERT_TRUE(hip && knee);
  // The scene text names the connected bodies by path, and the pelvis and thigh are ancestors of
  // the joints' objects. Comparing pointers shows that each path led to the very body on that
  // object.
  EXPECT_EQ(hip->connectedBody.get(), pelvis->component<RigidBody>());
  EXPECT_EQ(hip->upperLimit, 80);
  EXPECT_EQ(knee->connectedBody.get(), thigh->component<RigidBody>());
  EXPECT_EQ(knee->swing1Limit, 60);
  EXPECT_TRUE(knee->enableCollision);
  runSeconds(0.2f);
  EXPECT_FALSE(hip->holding());  // all posed by the game
  // Local offsets add up along the chain: 0.7 for the thigh plus 1 for the shin gives x = 1.7, at
  // the soldier's height of 2.
  EXPECT_EQ(shin->transform().position(), Vec3(1.7f, 2, 0));

  // He falls: the limbs go dynamic, the pelvis last so its bone is written after theirs.
  for (SceneObject* limb : {thigh, shin, pelvis}) {
    limb->component<RigidBody>()->isKinematic = false;
  }
  RigidBody& pelvisBody = *pelvis->component<RigidBody>();
  // Both joints already refer to bodies when this one goes off and on, so the holding checks after
  // the loop also show that the hip outlives the switch.
  pelvisBody.setEnabled(false);
  pelvisBody.setEnabled(true);
  float worstHip = 0;
  float worstKnee = 0;
  // The largest gap over 100 steps is kept, 2 seconds in all, so a joint that comes apart briefly
  // and closes again still fails.
  for (int step = 0; step < 100; ++step) {
    runSeconds(0.02f);
    // Both points are the same joint seen from its two sides. The thigh's end at 0.7 - 0.5 = 0.2
    // meets the pelvis's face, half of 0.4 from its centre; at the knee, 1 - 0.5 = 0.5 is the
    // thigh's far end.
    worstHip = std::max(worstHip, glm::length(thigh->transform().transformPoint({-0.5f, 0, 0}) -
                                              pelvis->transform().transformPoint({0.2f, 0, 0})));
    worstKnee = std::max(worstKnee, glm::length(shin->transform().transformPoint({-0.5f, 0, 0}) -
                                                thigh->transform().transformPoint({0.5f, 0, 0})));
  }
  EXPECT_TRUE(hip->holding());
  EXPECT_TRUE(knee->holding());
  EXPECT_LT(worstHip, 0.05f);
  EXPECT_LT(worstKnee, 0.05f);
  EXPECT_LT(pelvis->transform().position().y, 0.5f);
  EXPECT_LT(shin->transform().position().y, 0.5f);
  // The capture was opened before the scene was loaded, so this covers loading and joint set-up as
  // well as the fall.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace rl::test
