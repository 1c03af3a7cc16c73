#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "mission/MissionFixture.h"
#include "platform/render/Camera.h"
#include "player/SmoothMouseLook.h"

namespace rl::test {
namespace {

/// The player standing in a yard with the camera rig and its look, and a guard whose
/// head is a few bones down ("/Guards/Enemy1/Hips/Head"), for a script to turn to.
class RunnerFaceTest : public MissionFixture {
 protected:
  void loadYard(const Vec3& head) {
    const std::string at =
        std::to_string(head.x) + ", " + std::to_string(head.y) + ", " + std::to_string(head.z);
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"}, {"type": "SmoothMouseLook"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 0.71, 0], "components": [
        {"type": "FPSPlayer"}, {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"}]},
      {"name": "Guards", "position": [1, 0, 1], "children": [
        {"name": "Enemy1", "position": [2, 0, 3], "rotation": [0, 90, 0], "children": [
          {"name": "Hips", "position": [0, 1, 0], "children": [
            {"name": "Head"}]}]}]}]})";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    // The head sits where the case asks, whatever its parents do.
    object("/Guards/Enemy1/Hips/Head").transform().setPosition(head);
    engine.runFrames(10);
  }

  bool run(const std::string& line) { return runner.runLine(line); }

  /// A script line and the words its one failing log line must hold.
  struct BadLine {
    const char* line;
    const char* message;
  };
  template <size_t N>
  void expectEachFailsNaming(const BadLine (&cases)[N]) {
    for (const BadLine& c : cases) {
      SCOPED_TRACE(c.line);
      LogCapture log;
      EXPECT_FALSE(run(c.line));
      ASSERT_EQ(log.countAtLeast(LogLevel::Error), 1);
      EXPECT_TRUE(log.contains(c.message)) << log.lines().front().text;
    }
  }

  /// Degrees between the way the view faces and the way to the head.
  float degreesOffHead() {
    const Transform& view = Camera::main(engine)->transform();
    const Vec3 to =
        glm::normalize(object("/Guards/Enemy1/Hips/Head").transform().position() - view.position());
    return glm::degrees(std::acos(std::clamp(glm::dot(view.forward(), to), -1.0f, 1.0f)));
  }

  SmoothMouseLook& look() { return *object("/Main Camera").component<SmoothMouseLook>(); }

  std::ostringstream out;
  Runner runner{engine, out};
};

TEST_F(RunnerFaceTest, TheViewEndsLookingAtTheObjectAtOnceOrEased) {
  struct Case {
    const char* what;
    Vec3 head;
    const char* line;
    Vec2 recoil;  // still to be folded into the view
  };
  const Case cases[] = {
      {"ahead and up, at once", {2, 5, 10}, "face /Guards/Enemy1/Hips/Head", {0, 0}},
      {"behind and below, at once", {-3, 0.2f, -6}, "face /Guards/Enemy1/Hips/Head", {0, 0}},
      {"with recoil to come, at once", {-2, 3, 6}, "face /Guards/Enemy1/Hips/Head", {3, -4}},
      {"to the right, eased", {8, 1.6f, 1}, "face /Guards/Enemy1/Hips/Head 0.5", {0, 0}},
      {"behind to the left, eased", {-4, 2.5f, -4}, "face /Guards/Enemy1/Hips/Head 1", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadYard(c.head);
    look().recoilX = c.recoil.x;
    look().recoilY = c.recoil.y;
    const double before = engine.time().realtimeSinceStartup;
    ASSERT_TRUE(run(c.line));
    const bool eased = std::string(c.line).ends_with(".5") || std::string(c.line).ends_with(" 1");
    EXPECT_EQ(engine.time().realtimeSinceStartup > before + 0.4, eased) << "eased turns take time";
    EXPECT_LT(degreesOffHead(), 1);
    // The look keeps the view there: the aim is the look's own, not a pose laid over it.
    engine.runFrames(30);
    EXPECT_LT(degreesOffHead(), 1);
    EXPECT_LE(std::abs(look().rotationY), look().maximumY);
  }
}

TEST_F(RunnerFaceTest, AnEasedTurnGoesThroughTheAnglesBetweenOneWay) {
  loadYard({10, 1.6f, 0});
  // The view has turned most of a circle to the left before: 60 degrees right of ahead.
  look().rotationX = -300;
  engine.runFrames(30);
  const float from = look().rotationX;
  std::vector<float> yaws;
  runner.setFrameObserver([&] { yaws.push_back(look().rotationX); });
  ASSERT_TRUE(run("face /Guards/Enemy1/Hips/Head 0.5"));
  ASSERT_GE(yaws.size(), 25u);
  const float to = look().rotationX;
  EXPECT_NEAR(to - from, 30, 1) << "the short way round";
  int between = 0;
  for (size_t i = 0; i < yaws.size(); ++i) {
    EXPECT_GE(yaws[i], i == 0 ? from : yaws[i - 1]) << "the turn never goes back";
    between += yaws[i] > from + 2 && yaws[i] < to - 2 ? 1 : 0;
  }
  EXPECT_GT(between, 10) << "the view turns over the frames, not in one jump";
}

TEST_F(RunnerFaceTest, AnObjectTakenAwayDuringAnEasedTurnEndsTheTurnWhereTheViewIs) {
  loadYard({6, 1.6f, 2});
  // A first-aid kit looked at is picked up and gone before the turn onto it ends.
  int frames = 0;
  runner.setFrameObserver([&] {
    if (++frames == 5) {
      engine.destroy(object("/Guards/Enemy1"));
    }
  });
  LogCapture log;
  EXPECT_TRUE(run("face /Guards/Enemy1/Hips/Head 0.5"));
  EXPECT_LT(frames, 10) << "the turn stops once its object is gone";
  EXPECT_TRUE(log.contains("was removed")) << "and says so";
}

TEST_F(RunnerFaceTest, ABadPathOrLengthIsOneFailingLineNamingIt) {
  loadYard({0, 1.6f, 5});
  const BadLine cases[] = {
      {"face /Guards/Enemy9/Head", "no object at \"/Guards/Enemy9/Head\""},
      {"face /Guards/Enemy1/Hips/Head soon", "face needs a number of seconds"},
      {"face", "usage: face"},
  };
  expectEachFailsNaming(cases);
}

/// The yard with a soldier whose head is a hit location, standing in the open or behind a
/// wall, alive or not, for a script to take aim at.
class RunnerAimTest : public RunnerFaceTest {
 protected:
  void loadRange(bool behindWall, bool alive) {
    const std::string wall = behindWall ? R"(,
      {"name": "Wall", "position": [0, 1.5, 4], "components": [
        {"type": "BoxCollider", "fields": {"size": [6, 3, 0.5]}}]})"
                                        : "";
    const std::string scene = std::string(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"}, {"type": "SmoothMouseLook"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 0.71, 0], "components": [
        {"type": "FPSPlayer"}, {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"}]},
      {"name": "Guards", "children": [
        {"name": "Sentry", "position": [3, 0, 8], "components": [
          {"type": "AI", "enabled": )") +
                              (alive ? "true" : "false") + R"(, "fields": {"spawned": true}}],
         "children": [{"name": "Head", "layer": 13, "position": [0, 1.7, 0], "components": [
           {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}},
           {"type": "LocationDamage", "fields": {"ShotArea": "HeadShot"}}]}]}]})" +
                              wall + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("range", scene));
    engine.runFrames(10);
  }
};

// Following a group takes its nearest living soldier in the line of fire until the reticle
// lies on it; with no one alive there is nothing to take; one behind a wall is never in the
// line of fire, and that is one failing line.
TEST_F(RunnerAimTest, TrackingAGroupTakesTheSoldierInTheLineOfFire) {
  loadRange(false, true);
  ASSERT_TRUE(run("track /Guards 1"));
  EXPECT_TRUE(run("expect aim /Guards/Sentry/Head"));

  loadRange(false, false);
  EXPECT_TRUE(run("track /Guards 1"));

  loadRange(true, true);
  LogCapture log;
  EXPECT_FALSE(run("track /Guards 0.5"));
  EXPECT_TRUE(log.contains("track: any of /Guards not in the line of fire within 0.5 s"))
      << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_TRUE(run("expect aim /Wall"));
}

TEST_F(RunnerAimTest, ABadPathOrLengthForTrackOrShootIsOneFailingLine) {
  loadRange(false, true);
  const BadLine cases[] = {
      {"track /Guards/Nobody 1", "no object at \"/Guards/Nobody\""},
      {"shoot /Guards soon", "shoot needs a number of seconds"},
      {"track /Guards", "usage: track"},
  };
  expectEachFailsNaming(cases);
}

// A script puts an item where the level has none; a bad template or point is one line.
TEST_F(RunnerFaceTest, PlaceCopiesATemplateIntoTheSceneOrFailsNamingWhy) {
  loadYard({0, 1.6f, 5});
  ASSERT_TRUE(run("place AmmoBox 1 0.2 3"));
  const SceneObject* box = engine.find("/AmmoBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform().position(), (Vec3{1, 0.2f, 3}));
  const BadLine cases[] = {
      {"place NoSuchThing 0 0 0", "place: no template \"NoSuchThing\""},
      {"place AmmoBox 0 up 0", "place needs three numbers, got \"up\""},
      {"place AmmoBox 0 0", "usage: place"},
  };
  expectEachFailsNaming(cases);
}

}  // namespace
}  // namespace rl::test
