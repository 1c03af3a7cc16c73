/*
 * Exercises small scene components in a bare yard with one camera: a pop-up figure, an enemy's
 * sight check and health bar, slow motion and a bobbing marker. Each test loads its objects as
 * JSON, moves them by hand or calls the component, runs frames and reads the result back. Frames
 * matter here, because the components and the physics react to a new position only when the engine
 * advances, whereas the sight check answers at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mission/EnemyVisible.h"
#include "mission/MissionFixture.h"
#include "mission/MovePointout.h"
#include "mission/TimeManager.h"
#include "mission/snowman.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/RigidBody.h"

namespace rl::test {
namespace {

/// A yard seen by one camera at the origin looking along +Z.
class SceneHelpersTest : public MissionFixture {
 protected:
  // The text of `objects` follows a comma after the camera, so it must hold at least one object.
  // The frame at the end lets the new components start before a test touches them.
  void loadYard(const std::string& objects) {
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]}, )" +
                                                          objects + "]}"));
    engine.frame();
  }
  void place(const std::string& path, const Vec3& at) { object(path).transform().setPosition(at); }
};

/// A pop-up figure facing the camera, `z` metres ahead (behind for a negative z).
std::string figure(float z) {
  // The body is kinematic and without gravity, so the figure stays where a test places it. Its
  // trigger sphere of 1.5 m is what the vehicle's box has to overlap.
  return R"({"name": "Figure", "position": [0, 1, )" + std::to_string(z) + R"(], "components": [
      {"type": "snowman", "fields": {"targetObj": "/Main Camera", "seeDistance": 60,
                                     "exploderObj": "TestDebris"}},
      {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "SphereCollider", "fields": {"radius": 1.5, "isTrigger": true}}],
    "children": [{"name": "Body", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "box", "size": [1, 2, 1]}},
      {"type": "MeshRenderer"}]}]})";
}

TEST_F(SceneHelpersTest, APopUpFigureComesOutOnlyWhenSeenWithinItsDistanceAndHidesWhenNot) {
  struct Step {
    const char* what;
    float z;
    const char* state;
  };
  // The order matters, since each step starts from the state the last one left. At 70 m the figure
  // stays hidden in the first step but stays out in the third: distance limits coming out, while
  // leaving the view is what hides it.
  const Step steps[] = {
      {"seen 70 m away", 70, "hidden"},
      {"seen 50 m away", 50, "idle"},
      {"out, and 70 m away while still seen", 70, "idle"},
      {"out, 70 m away behind the camera", -70, "hidden"},
      {"hidden, 50 m away behind the camera", -50, "hidden"},
  };
  loadYard(figure(70));
  const snowman& popUp = *object("/Figure").component<snowman>();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    place("/Figure", Vec3{0, 1, s.z});
    engine.runFrames(3);
    EXPECT_EQ(popUp.behaviour, s.state);
    // The camera is at height 1.6 and the figure at 1, hence the 0.6. At z = 50 the distance is
    // about 50.004, and it is kept up to date behind the camera too.
    EXPECT_NEAR(popUp.n, glm::length(Vec3{0, 0.6f, s.z}), 0.01f);
  }
}

TEST_F(SceneHelpersTest, APopUpFigureRunIntoBlowsUpForGood) {
  // The template is defined before the collision that needs it. The debris is then found as
  // "Debris", the name inside the template, not as "TestDebris".
  ASSERT_TRUE(engine.templates().define("TestDebris", R"({"name": "Debris"})"));
  loadYard(figure(20) + R"(, {"name": "colSuspension", "position": [0, 1, 40], "components": [
      {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}}]})");
  engine.runFrames(3);
  ASSERT_EQ(object("/Figure").component<snowman>()->behaviour, "idle");
  // At z = 40 the 4 m long box reached back to 38, well clear of the sphere ending at 21.5. Now
  // both share one centre and overlap.
  place("/colSuspension", Vec3{0, 1, 20});
  engine.runFrames(3);
  EXPECT_EQ(engine.find("/Figure"), nullptr);
  ASSERT_NE(engine.find("/Debris"), nullptr);
  runSeconds(6);  // past the moment it would have hidden again
  EXPECT_EQ(engine.find("/Figure"), nullptr);
  EXPECT_EQ(engine.find("Figure"), nullptr);
}

TEST_F(SceneHelpersTest, AHiddenFigureIsNotSetOffByTheVehicle) {
  ASSERT_TRUE(engine.templates().define("TestDebris", R"({"name": "Debris"})"));
  loadYard(figure(-20) + R"(, {"name": "colSuspension", "position": [0, 1, -40], "components": [
      {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}}]})");
  // The same overlap as in the test before, but the figure is behind the camera and so still
  // hidden. That state is the difference that keeps it whole.
  place("/colSuspension", Vec3{0, 1, -20});
  engine.runFrames(3);
  EXPECT_NE(engine.find("/Figure"), nullptr);
  EXPECT_EQ(engine.find("/Debris"), nullptr);
}

TEST_F(SceneHelpersTest, ISeeOnlyWhatLiesStrictlyInsideTheMainCamerasView) {
  loadYard(R"({"name": "Enemy", "position": [0, 1, 10], "components": [
        {"type": "EnemyVisible", "fields": {"HealthBar": "/Enemy/Bar"}}],
      "children": [{"name": "Bar"}]},
      {"name": "Point"})");
  const EnemyVisible& eyes = *object("/Enemy").component<EnemyVisible>();
  struct Case {
    const char* what;
    Vec3 at;
    bool seen;
  };
  const Case cases[] = {
      {"straight ahead", {0, 1.6f, 10}, true},
      {"straight behind", {0, 1.6f, -10}, false},
      {"far off to the side", {30, 1.6f, 10}, false},
      {"high above", {0, 40, 10}, false},
      {"at the camera itself", {0, 1.6f, 0}, false},
      {"a little off the axis", {2, 0.5f, 10}, true},
  };
  // The point to the side lies about 72 degrees off the axis and the high one about 75, while the
  // last is some 11 degrees across and 6 down. The point at the camera has no depth at all, so it
  // counts as unseen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place("/Point", c.at);
    EXPECT_EQ(eyes.I_Can_See(object("/Point").transform()), c.seen);
  }
}

TEST_F(SceneHelpersTest, AnEnemysHealthBarShowsOnlyNearTheCamera) {
  loadYard(R"({"name": "Enemy", "position": [0, 1.6, 10], "components": [
        {"type": "EnemyVisible", "fields": {"HealthBar": "/Enemy/Bar"}}],
      "children": [{"name": "Bar"}]})");
  // The enemy is level with the camera, so z is the distance itself. The order makes the bar
  // vanish at 20 and come back at 14.9, and 15.0 shows that the limit itself is already too far.
  for (const float z : {10.0f, 20.0f, 14.9f, 15.0f}) {
    SCOPED_TRACE(z);
    place("/Enemy", Vec3{0, 1.6f, z});
    engine.frame();
    EXPECT_EQ(object("/Enemy/Bar").activeSelf(), z < 15);
  }
}

TEST_F(SceneHelpersTest, SlowMotionKeepsBodiesMovingEveryFewFrames) {
  loadYard(R"({"name": "Slow", "components": [{"type": "TimeManager"}]},
      {"name": "Ball", "position": [0, 50, 10], "components": [
        {"type": "RigidBody"}, {"type": "SphereCollider", "fields": {"radius": 0.2}}]})");
  object("/Slow").component<TimeManager>()->DoSlowmotion();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.05f);
  // At a twentieth of the speed a frame of 1/60 s is under a millisecond of game time: with
  // the full-speed physics step the ball would move once in 24 frames.
  int moved = 0;
  float last = object("/Ball").transform().position().y;
  for (int frame = 0; frame < 60; ++frame) {
    engine.frame();
    const float y = object("/Ball").transform().position().y;
    moved += y != last ? 1 : 0;
    last = y;
  }
  // Sixty frames cover 50 ms of game time, so 40 moves need a physics step of about 1.25 ms or
  // less. The default step of 20 ms would give two or three.
  EXPECT_GE(moved, 40);
  const float fall = 50 - last;
  // This comes to 0.05 s, in which a free fall covers about 0.012 m. The tolerance of 0.005 m
  // allows for the error of stepping.
  const float gameTime = 60 * 0.05f / 60;
  EXPECT_NEAR(fall, 0.5f * 9.81f * gameTime * gameTime, 0.005f);
}

TEST_F(SceneHelpersTest, ASlowMotionFactorOutsideZeroToOneIsRefusedWithOneLine) {
  loadYard(R"({"name": "Slow", "components": [{"type": "TimeManager",
      "fields": {"slowdownFactor": -2}}]})");
  LogCapture log;
  object("/Slow").component<TimeManager>()->DoSlowmotion();
  EXPECT_EQ(log.count("slowdownFactor -2"), 1);
  // A refused factor must leave both values alone: the time scale at 1 and the physics step at its
  // usual 0.02 s.
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
}

TEST_F(SceneHelpersTest, ABobbingMarkerWaitsForItsFirstCallThenGoesDownAndUpForever) {
  loadYard(R"({"name": "Marker", "position": [3, 10, 4],
      "components": [{"type": "MovePointout"}]})");
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(object("/Marker").transform().position().y, 10);
  object("/Marker").component<MovePointout>()->uptodown();
  // Each half ends exactly on its height: count the turns at the bottom and at the top.
  int bottoms = 0;
  int tops = 0;
  float lowest = 10;
  float highest = 10;
  float last = 10;
  bool goingDown = true;
  // 75 frames are 1.25 s. A turn is counted on the first frame that moves the other way, and
  // frames without movement change nothing because both comparisons are strict.
  for (int frame = 0; frame < 75; ++frame) {
    engine.frame();
    const float y = object("/Marker").transform().position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    if (goingDown && y > last) {
      ++bottoms;
      goingDown = false;
    } else if (!goingDown && y < last) {
      ++tops;
      goingDown = true;
    }
    last = y;
  }
  EXPECT_FLOAT_EQ(lowest, 5);
  EXPECT_FLOAT_EQ(highest, 10);
  // The second bottom proves that the movement repeats by itself after the single call to
  // uptodown.
  EXPECT_EQ(bottoms, 2);
  EXPECT_GE(tops, 1);
  EXPECT_FLOAT_EQ(object("/Marker").transform().position().x, 3);
  EXPECT_FLOAT_EQ(object("/Marker").transform().position().z, 4);
}

}  // namespace
}  // namespace rl::test
