/*
 * Drives navigation end to end: scene text is baked into a mesh during loading, agents are stepped
 * frame by frame, and their positions, queries and bake reports are checked. Most of the work goes
 * through a small engine wrapper whose options have to be set before a scene is loaded, because
 * loading is when the bake or the cache lookup happens. The cache tests run two engines in turn
 * over one folder, so that the second finds the file the first left, intact or altered in between.
 * Altered tiles are edited in place through typed pointers and stored again, which takes them past
 * the checksum to the checks on their content.
 */
#include "platform/nav/Navigation.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavTestScene.h"
#include "support/TempFolder.h"

namespace rl {
namespace {

using test::agentObject;
using test::floorObject;
using test::NavBlock;
using test::sceneJson;
using test::wallObject;

// A fixed step turns frame counts into simulated time: 60 frames are one second and 90 are a
// second and a half.
constexpr float kFrame = 1.0f / 60.0f;

/// One engine with navigation installed and the test block registered.
struct World {
  // NavBlock has to be registered before a scene is loaded, since scene text names components by
  // type. The service pointer can be fetched only once navigation is installed.
  explicit World(const std::filesystem::path& cacheFolder = {}) {
    PlatformOptions options;
    options.memorySave = true;
    engine.registry().add<NavBlock>();
    installNavigation(engine, options);
    nav = engine.service<Navigation>();
    nav->options().cacheFolder = cacheFolder;
  }

  // The mesh is ready, or known to be absent, when this returns. Cache options set afterwards come
  // too late for this scene.
  bool load(const std::vector<std::string>& objects, const std::string& settings = "{}") {
    return engine.scenes().loadSceneText("yard.json", sceneJson(objects, settings));
  }

  // Both lookups are dereferenced unchecked, so the name must belong to a loaded object that has a
  // NavAgent.
  NavAgent& agent(const char* name) { return *engine.find(name)->component<NavAgent>(); }

  /// Runs frames until `done` or `seconds` pass; true when done.
  template <class F>
  bool runUntil(F done, float seconds) {
    // The cast drops a fraction of a frame; 20 seconds give about 1200 steps. Testing before
    // stepping means a condition that already holds costs no frame, and callers also use the
    // predicate to sample positions once per step.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) {
        return true;
      }
      engine.frame(kFrame);
    }
    // The state after the last step has not been tested inside the loop yet.
    return done();
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  Navigation* nav = nullptr;
};

// Height is left out because an agent stands on the mesh surface, which may differ slightly from
// the requested y.
float horizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

// ---- walking -------------------------------------------------------------------------

TEST(NavAgentTest, WalksAroundTheWallAndArrives) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), wallObject(), agentObject("Walker", {-5, 0, 0})}));
  ASSERT_TRUE(w.nav->hasNavMesh());
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.isOnNavMesh());

  const Vec3 goal{5, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  // The path is complete as soon as the call returns, so no frame has to run before its length is
  // read.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  // Around an end of the wall: well over the 10 m straight line.
  EXPECT_GT(agent.remainingDistance(), 14.0f);

  // Both values are gathered while walking, because the final position alone cannot show which way
  // the agent went. Going from (-5, 0) by (0, 6) to (5, 0) takes about 7.8 m twice, or 15.6 m,
  // which is why the length check above can ask for more than 14.
  float widestDetour = 0;
  bool walkedThroughWall = false;
  const bool arrived = w.runUntil(
      [&] {
        const Vec3 p = agent.transform().position();
        widestDetour = std::max(widestDetour, std::abs(p.z));
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f) {
          walkedThroughWall = true;
        }
        // Losing the path is the sign of arrival; the distance checks below then confirm that it
        // ended at the goal.
        return !agent.hasPath();
      },
      20.0f);

  ASSERT_TRUE(arrived);
  EXPECT_FALSE(walkedThroughWall);
  EXPECT_GT(widestDetour, 6.0f);
  EXPECT_LT(horizontalDistance(agent.transform().position(), goal), 0.1f);
  EXPECT_LT(agent.remainingDistance(), 0.1f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.2f);
}

TEST(NavAgentTest, AgentsPassingEachOtherKeepApartAndBothArrive) {
  World w;
  ASSERT_TRUE(
      w.load({floorObject(), agentObject("East", {-6, 0, 0}), agentObject("West", {6, 0, 0})}));
  NavAgent& east = w.agent("East");
  NavAgent& west = w.agent("West");
  // The two goals mirror each other on one line, so the agents meet head-on and have to step
  // aside.
  ASSERT_TRUE(east.SetDestination({6, 0, 0}));
  ASSERT_TRUE(west.SetDestination({-6, 0, 0}));
  // Starts above the initial gap of 12 m, so the first sample replaces it.
  float closest = 100;
  ASSERT_TRUE(w.runUntil(
      [&] {
        closest = std::min(
            closest, horizontalDistance(east.transform().position(), west.transform().position()));
        return !east.hasPath() && !west.hasPath();
      },
      20.0f));
  EXPECT_GT(closest, 0.6f);  // two radii of 0.4, with a little squeeze allowed
  EXPECT_LT(horizontalDistance(east.transform().position(), {6, 0, 0}), 0.1f);
  EXPECT_LT(horizontalDistance(west.transform().position(), {-6, 0, 0}), 0.1f);
}

TEST(NavAgentTest, StopHaltsAndResumeWalksOn) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-8, 0, 0})}));
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  w.engine.runFrames(60, kFrame);

  // Stop by name, as scene bindings and delayed calls do.
  ASSERT_TRUE(agent.call("Stop"));
  EXPECT_TRUE(agent.isStopped());
  w.engine.runFrames(60, kFrame);  // braking
  // Taken after a second of braking, so the next second must show no drift at all beyond the
  // tolerance.
  const Vec3 halted = agent.transform().position();
  w.engine.runFrames(60, kFrame);
  EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  EXPECT_TRUE(agent.hasPath());
  // The walk is straight along x on open floor, so the path left is simply 8 minus the current x.
  // Stopping keeps the path and its length.
  EXPECT_NEAR(agent.remainingDistance(), 8.0f - halted.x, 0.1f);

  // A new destination while stopped is remembered, not walked to.
  ASSERT_TRUE(agent.SetDestination({8, 0, 4}));
  w.engine.runFrames(30, kFrame);
  EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);

  agent.Resume();
  EXPECT_FALSE(agent.isStopped());
  // The walk must end at the destination given during the stop, at z = 4, and not at the first
  // one.
  ASSERT_TRUE(w.runUntil([&] { return !agent.hasPath(); }, 15.0f));
  EXPECT_LT(horizontalDistance(agent.transform().position(), {8, 0, 4}), 0.1f);
}

TEST(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
  World w;
  ASSERT_TRUE(
      w.load({floorObject(), agentObject("Walker", {-6, 0, 0}, R"({"stoppingDistance": 2})")}));
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  ASSERT_TRUE(w.runUntil([&] { return !agent.hasPath(); }, 15.0f));
  // The path is dropped on coming within the stopping distance, while the agent still has speed.
  // The second of braking carries it a little closer, hence a lower bound of 1.5 rather than 2.
  w.engine.runFrames(60, kFrame);  // brakes to a halt
  const float left = horizontalDistance(agent.transform().position(), {6, 0, 0});
  EXPECT_GT(left, 1.5f);
  EXPECT_LT(left, 2.1f);
}

TEST(NavAgentTest, ChangedSpeedReachesTheCrowd) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-8, 0, 0}, R"({"speed": 4})")}));
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  // Long enough to reach full speed yet far from the goal: 1.5 s at 4 m/s is at most 6 of the 16
  // m, so slowing down for arrival cannot disturb the reading.
  w.engine.runFrames(90, kFrame);
  EXPECT_NEAR(glm::length(agent.velocity()), 4.0f, 0.2f);

  // The public field is written directly, with no call to announce it, so the new value has to be
  // picked up by the frames that follow.
  agent.speed = 1.0f;
  w.engine.runFrames(90, kFrame);
  EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 0.05f);

  // Speed 0 is how a soldier holds still while aiming.
  agent.speed = 0.0f;
  w.engine.runFrames(90, kFrame);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST(NavAgentTest, TurnsTowardItsMotionOnlyWhenAsked) {
  // A new world for each value keeps the rotation reached in one pass out of the other.
  for (bool updateRotation : {true, false}) {
    SCOPED_TRACE(updateRotation);
    World w;
    ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-8, 0, 0})}));
    NavAgent& agent = w.agent("Walker");
    agent.updateRotation = updateRotation;
    // Walks along +X; starts facing +Z.
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    w.engine.runFrames(120, kFrame);
    const Vec3 forward = agent.transform().forward();
    if (updateRotation) {
      // The forward vector has length one, so 0.99 on an axis means within about 8 degrees of it.
      EXPECT_GT(forward.x, 0.99f);
    } else {
      EXPECT_GT(forward.z, 0.99f);
    }
  }
}

TEST(NavAgentTest, PausedTimeFreezesAgents) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-8, 0, 0})}));
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  w.engine.runFrames(30, kFrame);
  w.engine.time().timeScale = 0;
  // Read after the time scale is set and before another frame runs, so exact equality is a fair
  // demand although frames continue to be stepped.
  const Vec3 at = agent.transform().position();
  w.engine.runFrames(30, kFrame);
  EXPECT_EQ(agent.transform().position(), at);
}

// ---- placing and destinations ------------------------------------------------------------

TEST(NavAgentTest, WarpMovesAtOnceAndClearsThePath) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-8, 0, 0})}));
  NavAgent& agent = w.agent("Walker");
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  w.engine.runFrames(10, kFrame);

  // The target is half a metre above the floor; the agent is put on the surface below it, as the
  // height check shows.
  ASSERT_TRUE(agent.Warp({3, 0.5f, 3}));
  EXPECT_LT(horizontalDistance(agent.transform().position(), {3, 0, 3}), 0.01f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.2f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(agent.isOnNavMesh());
  // Further frames show that the crowd's own idea of the position moved too. If only the transform
  // had changed, the agent would be pulled back toward its old place.
  w.engine.runFrames(30, kFrame);
  EXPECT_LT(horizontalDistance(agent.transform().position(), {3, 0, 3}), 0.05f);

  // Nowhere near the mesh: refused, nothing moves.
  const Vec3 before = agent.transform().position();
  EXPECT_FALSE(agent.Warp({60, 0, 60}));
  EXPECT_EQ(agent.transform().position(), before);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavAgentTest, MovingTheObjectRePlacesTheAgent) {
  World w;
  ASSERT_TRUE(w.load(
      {floorObject(), agentObject("Walker", {-8, 0, 0}), agentObject("Stray", {50, 0, 50})}));
  NavAgent& walker = w.agent("Walker");
  ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
  w.engine.runFrames(30, kFrame);

  // A respawn moves the walker; it walks on from there with the same orders.
  walker.transform().setPosition({0, 0, 7});
  // The move is noticed during a frame, not when the position is set. That same frame may already
  // take a step toward the goal, so the tolerance is wider than for a warp.
  w.engine.frame(kFrame);
  EXPECT_LT(horizontalDistance(walker.transform().position(), {0, 0, 7}), 0.2f);
  EXPECT_TRUE(walker.hasPath());
  ASSERT_TRUE(w.runUntil([&] { return !walker.hasPath(); }, 15.0f));
  EXPECT_LT(horizontalDistance(walker.transform().position(), {8, 0, 0}), 0.1f);

  // An agent off the mesh joins once its object is put on it.
  NavAgent& stray = w.agent("Stray");
  ASSERT_FALSE(stray.isOnNavMesh());
  // Only the transform changes here; nothing tells the agent to join.
  stray.transform().setPosition({2, 0, -2});
  w.engine.frame(kFrame);
  EXPECT_TRUE(stray.isOnNavMesh());
}

TEST(NavAgentTest, DestinationsJustOffTheMeshAreMovedOntoItFartherOnesRefused) {
  struct Case {
    const char* what;
    Vec3 target;
    bool accepted;
  };
  // The floor ends 10 m from the centre. A target 0.8 m beyond it is pulled in, while one 30 m
  // beyond is refused, and the same split is tried upward with 1.2 m and 25 m.
  const Case cases[] = {
      {"on the floor", {6, 0, 3}, true},
      {"a little past the edge", {10.8f, 0, 0}, true},
      {"a little above the floor", {2, 1.2f, 2}, true},
      {"far past the edge", {40, 0, 0}, false},
      {"high in the air", {0, 25, 0}, false},
  };
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {-5, 0, 0})}));
  NavAgent& agent = w.agent("Walker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the agent a known order before each case, so that a refusal has something to leave
    // untouched.
    ASSERT_TRUE(agent.SetDestination({-5, 0, -5}));
    EXPECT_EQ(agent.SetDestination(c.target), c.accepted);
    if (c.accepted) {
      // On the mesh: inside the floor less the agent's clearance.
      EXPECT_LE(std::abs(agent.destination().x), 10.0f - 0.35f);
      EXPECT_NEAR(agent.destination().y, 0.0f, 0.2f);
    } else {
      // The previous order stands.
      EXPECT_EQ(agent.destination(), (Vec3{-5, agent.destination().y, -5}));
      EXPECT_TRUE(agent.hasPath());
    }
  }
}

TEST(NavAgentTest, OnMeshOnlyWhenPlacedOnItAndEnabled) {
  World w;
  // Above shares its x and z with OnFloor and is 6 m up, so it shows that height counts as well as
  // horizontal distance.
  ASSERT_TRUE(w.load({floorObject(), agentObject("OnFloor", {2, 0, 2}),
                      agentObject("FarAway", {50, 0, 50}), agentObject("Above", {2, 6, 2})}));
  NavAgent& onFloor = w.agent("OnFloor");
  NavAgent& farAway = w.agent("FarAway");
  EXPECT_TRUE(onFloor.isOnNavMesh());
  EXPECT_FALSE(farAway.isOnNavMesh());
  EXPECT_FALSE(w.agent("Above").isOnNavMesh());
  EXPECT_FALSE(farAway.SetDestination({0, 0, 0}));
  w.engine.runFrames(10, kFrame);
  // Exact equality holds because an agent off the mesh is not moved by navigation.
  EXPECT_EQ(farAway.transform().position(), (Vec3{50, 0, 50}));

  // Disabling takes the agent out of the crowd; enabling puts it back.
  onFloor.setEnabled(false);
  EXPECT_FALSE(onFloor.isOnNavMesh());
  EXPECT_FALSE(onFloor.SetDestination({0, 0, 0}));
  onFloor.setEnabled(true);
  EXPECT_TRUE(onFloor.isOnNavMesh());

  // An agent added after the bake joins at once; a destroyed one leaves.
  SceneObject& late = w.engine.createObject("Late");
  // The agent joins while the component is being added, so the object has to stand on the mesh
  // before that.
  late.transform().setPosition({-3, 0, -3});
  NavAgent& lateAgent = late.addComponent<NavAgent>();
  EXPECT_TRUE(lateAgent.isOnNavMesh());
  // FarAway and Above are counted although they are off the mesh: three agents from the scene plus
  // the late one.
  EXPECT_EQ(w.nav->agentCount(), 4);
  w.engine.frame(kFrame);
  w.engine.destroy(late);
  // The count is read only after a frame has followed the destruction.
  w.engine.frame(kFrame);
  EXPECT_EQ(w.nav->agentCount(), 3);
}

// ---- queries ---------------------------------------------------------------------------

TEST(NavigationQueryTest, SamplesTheMeshAndFindsPathCorners) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), wallObject()}));

  const auto near = w.nav->samplePosition({4, 0.5f, 4}, 1.0f);
  ASSERT_TRUE(near.has_value());
  EXPECT_LT(horizontalDistance(*near, {4, 0, 4}), 0.01f);
  // The point is 5 m above the floor and the search reaches 1 m, so being right over the mesh is
  // not enough.
  EXPECT_FALSE(w.nav->samplePosition({4, 5, 4}, 1.0f).has_value());
  EXPECT_FALSE(w.nav->samplePosition({0, 0.5f, 0}, 0.3f).has_value());  // inside the wall

  std::vector<Vec3> corners;
  ASSERT_TRUE(w.nav->findPath({-5, 0, 0}, {5, 0, 0}, corners));
  // A route round the wall needs at least a start, one turn and the goal; two corners would be a
  // straight line through it.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(horizontalDistance(corners.front(), {-5, 0, 0}), 0.01f);
  EXPECT_LT(horizontalDistance(corners.back(), {5, 0, 0}), 0.01f);
  // Skips the end points, which lie at z = 0. Writing the bound as i + 1 keeps the unsigned size
  // from wrapping; with three corners only index 1 is checked.
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    EXPECT_GT(std::abs(corners[i].z), 6.0f);
  }

  // A goal off the mesh fails outright instead of giving a path to the nearest reachable point.
  EXPECT_FALSE(w.nav->findPath({-5, 0, 0}, {40, 0, 0}, corners));
}

// ---- baking ----------------------------------------------------------------------------

TEST(NavigationBakeTest, SceneWithoutSourcesHasNoMeshAndAgentsStayPut) {
  World w;
  // Has to exist before the load, since the message is logged while the scene is loading.
  LogCapture log;
  // The prop is a NavBlock that declines to contribute, so having a source component in the scene
  // is not enough to get a mesh.
  ASSERT_TRUE(w.load({agentObject("Walker", {0, 0, 0}),
                      R"({"name": "Prop", "components": [{"type": "NavBlock",
                          "fields": {"contributes": false}}]})"}));
  EXPECT_FALSE(w.nav->hasNavMesh());
  EXPECT_TRUE(log.contains("yard.json: no navigation mesh sources"));
  NavAgent& agent = w.agent("Walker");
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
  EXPECT_FALSE(agent.Warp({3, 0, 3}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  // With no mesh there is nothing to halt or continue; these calls only have to return and leave
  // the agent where it is.
  agent.Stop();
  agent.Resume();
  w.engine.runFrames(30, kFrame);
  EXPECT_EQ(agent.transform().position(), (Vec3{0, 0, 0}));
  std::vector<Vec3> corners;
  EXPECT_FALSE(w.nav->findPath({0, 0, 0}, {1, 0, 1}, corners));
  EXPECT_FALSE(w.nav->samplePosition({0, 0, 0}, 5).has_value());
}

TEST(NavigationBakeTest, MalformedSourceIsLeftOutAndNamed) {
  World w;
  LogCapture log;
  ASSERT_TRUE(w.load({floorObject(), R"({"name": "Broken", "position": [3, 0.5, 3],
      "components": [{"type": "NavBlock", "fields": {"broken": true}}]})"}));
  EXPECT_TRUE(w.nav->hasNavMesh());
  // Twelve triangles are what the floor alone supplies, so nothing of the broken block was baked,
  // and the rest of the scene still got its mesh.
  EXPECT_EQ(w.nav->lastBake().triangleCount, 12);
  EXPECT_EQ(log.count("NavBlock on /Broken: malformed navigation triangles"), 1);
}

TEST(NavigationBakeTest, SceneSettingsShapeTheMesh) {
  World w;
  // A fat character keeps farther from the wall.
  ASSERT_TRUE(w.load({floorObject(), wallObject()},
                     R"({"navigation": {"agentRadius": 1.0, "cellSize": 0.25}})"));
  EXPECT_EQ(w.nav->settings().agentRadius, 1.0f);
  EXPECT_EQ(w.nav->settings().cellSize, 0.25f);
  // A setting the scene does not mention keeps its default even when others in the same section
  // are given.
  EXPECT_EQ(w.nav->settings().agentHeight, NavMeshSettings{}.agentHeight);
  // A search from 1.3 reaches x = 1.5 and must find nothing, while one from 1.7 covers 1.5 to 1.9
  // and must hit. The mesh edge therefore lies about a metre from the wall's face near x = 0.5.
  EXPECT_FALSE(w.nav->samplePosition({1.3f, 0, 0}, 0.2f).has_value());
  EXPECT_TRUE(w.nav->samplePosition({1.7f, 0, 0}, 0.2f).has_value());
}

TEST(NavMeshSettingsTest, BadValuesAreLoggedAndKeepTheirDefaults) {
  struct Case {
    const char* settings;
    const char* logged;  // empty: nothing logged
  };
  // The first two entries are valid. The others cover a section of the wrong type, a field of the
  // wrong type, and numbers out of range.
  const Case cases[] = {
      {R"({})", ""},
      {R"({"navigation": {"agentSlope": 30}})", ""},
      {R"({"navigation": 5})", "level.json: settings \"navigation\" must be an object"},
      {R"({"navigation": {"agentRadius": "wide"}})", "\"navigation\".\"agentRadius\" is \"wide\""},
      {R"({"navigation": {"cellSize": 0}})", "\"navigation\".\"cellSize\" is 0"},
      {R"({"navigation": {"agentSlope": 95}})", "\"navigation\".\"agentSlope\" is 95"},
      {R"({"navigation": {"agentHeight": -1}})", "\"navigation\".\"agentHeight\" is -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    LogCapture log;
    const NavMeshSettings s =
        NavMeshSettings::fromSceneSettings(Json::parse(c.settings), "level.json");
    // Entries without a message check only for silence, because a valid slope of 30 need not equal
    // the default.
    if (*c.logged == '\0') {
      EXPECT_TRUE(log.lines().empty());
    } else {
      // One bad value gives one line, and as each entry sets a single field, the result must equal
      // the defaults as a whole.
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.contains(c.logged));
      EXPECT_TRUE(s == NavMeshSettings{});
    }
  }
}

TEST(NavigationBakeTest, NextSceneGetsItsOwnMesh) {
  World w;
  ASSERT_TRUE(w.load({floorObject(), agentObject("Walker", {0, 0, 0})}));
  const uint64_t first = w.nav->lastBake().inputHash;
  w.engine.runFrames(2, kFrame);
  ASSERT_TRUE(w.load({floorObject(), wallObject(), agentObject("Other", {-4, 0, 0})}));
  EXPECT_NE(w.nav->lastBake().inputHash, first);
  // The first scene's agent has left along with its scene; only the new one is counted.
  EXPECT_EQ(w.nav->agentCount(), 1);
  EXPECT_TRUE(w.agent("Other").isOnNavMesh());
  EXPECT_TRUE(w.agent("Other").SetDestination({4, 0, 0}));
  w.engine.runFrames(10, kFrame);
}

// ---- the bake cache --------------------------------------------------------------------

std::vector<Vec3> yardPath(World& w) {
  std::vector<Vec3> corners;
  w.nav->findPath({-5, 0, 0}, {5, 0, 0}, corners);
  return corners;
}

TEST(NavigationCacheTest, SlowBakeIsStoredAndTheNextLoadUsesIt) {
  test::TempFolder scratch("nav");
  const std::filesystem::path folder = scratch / "navcache";
  NavMeshBakeReport baked;
  std::vector<Vec3> bakedPath;
  {
    // The inner scope ends this engine before another opens the same folder, so what the second
    // one finds can only have come from disk. The report and path are copied out first.
    World w(folder);
    w.nav->options().cacheBakesSlowerThanMs = 0;  // every bake counts as slow
    ASSERT_TRUE(w.load({floorObject(), wallObject()}));
    baked = w.nav->lastBake();
    bakedPath = yardPath(w);
  }
  EXPECT_TRUE(baked.cacheWritten);
  EXPECT_FALSE(baked.fromCache);
  // The file is located from the input hash, which is how a later load with the same geometry and
  // settings finds it.
  EXPECT_TRUE(std::filesystem::exists(NavMeshCache(folder).fileFor(baked.inputHash)));

  World w(folder);
  // The added Walker does not prevent the cache hit, because agents are no part of what is baked.
  ASSERT_TRUE(w.load({floorObject(), wallObject(), agentObject("Walker", {-5, 0, 0})}));
  EXPECT_TRUE(w.nav->lastBake().fromCache);
  EXPECT_EQ(w.nav->lastBake().polygonCount, baked.polygonCount);
  // Compared exactly: the tile is stored as bytes, so not even rounding may change the corners.
  EXPECT_EQ(yardPath(w), bakedPath);
  EXPECT_TRUE(w.agent("Walker").isOnNavMesh());
}

TEST(NavigationCacheTest, QuickBakeIsNotStored) {
  test::TempFolder scratch("nav");
  const std::filesystem::path folder = scratch / "navcache";
  World w(folder);
  // A billion milliseconds is more than eleven days, so this bake stays below the threshold.
  w.nav->options().cacheBakesSlowerThanMs = 1e9;
  ASSERT_TRUE(w.load({floorObject()}));
  EXPECT_FALSE(w.nav->lastBake().cacheWritten);
  // Even the folder is created only when there is something to store.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

/// The sections of one Detour tile inside its bytes, laid out as the cache stores them.
struct TileSections {
  // The pointers refer into the vector's own buffer, so it must not grow or be freed while they
  // are used. The header comes first because the other section sizes are computed from its counts.
  explicit TileSections(std::vector<unsigned char>& data) {
    auto* at = data.data();
    header = reinterpret_cast<dtMeshHeader*>(at);
    auto take = [&at](size_t bytes) {
      unsigned char* section = at;
      // Each section is padded to a multiple of four bytes: 6 becomes 8 and 8 stays 8. The cursor
      // is captured by reference, so the calls must follow the order of the sections.
      at += (bytes + 3) & ~size_t{3};
      return section;
    };
    take(sizeof(dtMeshHeader));
    verts = reinterpret_cast<float*>(take(sizeof(float) * 3 * count(header->vertCount)));
    polys = reinterpret_cast<dtPoly*>(take(sizeof(dtPoly) * count(header->polyCount)));
    links = reinterpret_cast<dtLink*>(take(sizeof(dtLink) * count(header->maxLinkCount)));
    detailMeshes = reinterpret_cast<dtPolyDetail*>(
        take(sizeof(dtPolyDetail) * count(header->detailMeshCount)));
    // The detail vertices are not kept, but skipping this step would shift the sections after
    // them.
    take(sizeof(float) * 3 * count(header->detailVertCount));
    // A detail triangle takes four bytes: three corner indices and one byte of edge flags.
    detailTris = take(4 * count(header->detailTriCount));
    bvNodes = reinterpret_cast<dtBVNode*>(take(sizeof(dtBVNode) * count(header->bvNodeCount)));
  }
  static size_t count(int n) { return static_cast<size_t>(n); }
  /// The first leaf (a node naming a polygon), or the first escape node.
  dtBVNode& bvNode(bool leaf) const {
    for (int i = 0; i < header->bvNodeCount; ++i) {
      // Detour uses one field for both kinds: zero or more is a polygon index, while a negative
      // value says how many nodes to skip when the box is missed.
      if ((bvNodes[i].i >= 0) == leaf) {
        return bvNodes[i];
      }
    }
    // Fails the test at once, where returning some other node would damage the wrong thing.
    throw std::logic_error("no such bounding-volume node");
  }

  dtMeshHeader* header;
  float* verts;
  dtPoly* polys;
  dtLink* links;
  dtPolyDetail* detailMeshes;
  unsigned char* detailTris;
  dtBVNode* bvNodes;
};

/// Changes the stored tile and stores it again under a fresh checksum, as a file damaged
/// before it was checksummed would be.
void rewriteTile(const std::filesystem::path& file, uint64_t hash,
                 void (*change)(TileSections& tile)) {
  const NavMeshCache cache(file.parent_path());
  // The load result is dereferenced unchecked, so the file must still be intact here. The change
  // then edits these bytes in place and leaves their number as it was.
  std::vector<unsigned char> data = *cache.load(hash);
  TileSections sections(data);
  change(sections);
  cache.store(hash, data);
}

TEST(NavigationCacheTest, DamagedFileIsLoggedAndBakedAgain) {
  // The damage is a plain function pointer, so its lambdas cannot capture anything and receive the
  // file and hash as arguments. The logged text is a fragment that tells which check rejected the
  // file.
  struct Damage {
    const char* what;
    void (*apply)(const std::filesystem::path& file, uint64_t hash);
    const char* logged;
  };
  // The first four entries alter the file itself. The rest store their bytes through the cache, so
  // the checksum matches and only a check of the tile's content can reject them.
  const Damage damages[] = {
      {"truncated",
       [](const std::filesystem::path& f, uint64_t) {
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
       },
       "size does not match its header"},
      {"shorter than a header",
       [](const std::filesystem::path& f, uint64_t) { std::filesystem::resize_file(f, 10); },
       "shorter than its header"},
      {"a flipped byte",
       [](const std::filesystem::path& f, uint64_t) {
         // Opening for both reading and writing keeps the existing content; output alone would
         // empty the file. The size stays right, which leaves the checksum to notice the change.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(100);
         io.put('\x5a');
       },
       "checksum mismatch"},
      {"not ours",
       [](const std::filesystem::path& f, uint64_t) {
         std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(200, 'x');
       },
       "not a navigation mesh file"},
      {"checksummed but with extra bytes in the tile",
       [](const std::filesystem::path& f, uint64_t hash) {
         const NavMeshCache cache(f.parent_path());
         std::vector<unsigned char> tile = *cache.load(hash);
         // Four bytes keep the padding rule, so only the sum of the sections disagrees with the
         // size.
         tile.insert(tile.end(), 4, 0);
         cache.store(hash, tile);
       },
       "tile sections do not add up to its size"},
      {"well-formed but not a mesh",
       [](const std::filesystem::path& f, uint64_t hash) {
         NavMeshCache(f.parent_path()).store(hash, std::vector<unsigned char>(400, 7));
       },
       "not a navigation tile of this version"},
      {"a bounding-volume leaf naming a polygon past the last",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) { t.bvNode(true).i = 2053; });
       },
       "names polygon 2053 of"},
      {"a bounding-volume escape past the last node",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) { t.bvNode(false).i = -100000; });
       },
       "skips 100000 nodes"},
      {"a polygon corner past the last vertex",
       [](const std::filesystem::path& f, uint64_t hash) {
         // The value fits the 16-bit index but is far beyond the number of vertices.
         rewriteTile(f, hash, [](TileSections& t) { t.polys[0].verts[1] = 60000; });
       },
       "polygon 0 corner 1"},
      {"a polygon neighbour past the last polygon",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) {
           // Neighbours are stored as index plus one, with zero for none. With 8 polygons the
           // valid values are 1 to 8, and 9 names index 8, the first that does not exist.
           t.polys[1].neis[0] = static_cast<unsigned short>(t.header->polyCount + 1);
         });
       },
       "polygon 1 neighbour 0"},
      {"a link past the last link",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) { t.links[0].next = 0x7fffffff; });
       },
       "tile link 0 goes on to link 2147483647"},
      {"a detail mesh reaching past the detail triangles",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) {
           // Starting at the total count puts even the first triangle just past the end.
           t.detailMeshes[0].triBase = static_cast<unsigned int>(t.header->detailTriCount);
         });
       },
       "detail mesh 0 reaches past"},
      {"a detail triangle corner past its mesh",
       [](const std::filesystem::path& f, uint64_t hash) {
         // The base counts triangles, so it is multiplied by four to reach the byte holding the
         // first corner.
         rewriteTile(f, hash,
                     [](TileSections& t) { t.detailTris[t.detailMeshes[0].triBase * 4] = 250; });
       },
       "detail mesh 0 triangle"},
      {"a detail triangle of one repeated corner",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) {
           unsigned char* tri = &t.detailTris[t.detailMeshes[0].triBase * 4];
           // Index 0 is within range, so only a test for repeated corners can object to this
           // triangle.
           tri[0] = tri[1] = tri[2] = 0;
           tri[3] = 0;
         });
       },
       "detail mesh 0 triangle 0 repeats a corner"},
      {"a ground polygon's detail mesh without triangles",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) { t.detailMeshes[0].triCount = 0; });
       },
       "detail mesh 0 has no triangles"},
      {"a corner far outside the tile",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) {
           // Vertices are stored as x, y, z triples, so these are the y and z of vertex 2.
           t.verts[3 * 2 + 1] = -1e8f;
           t.verts[3 * 2 + 2] = 4.8e23f;
         });
       },
       "tile vertex 2 lies outside the tile"},
      {"a corner that is not a number",
       [](const std::filesystem::path& f, uint64_t hash) {
         // Every ordered comparison with NaN is false, so a test for being below the minimum or
         // above the maximum would let it through.
         rewriteTile(f, hash, [](TileSections& t) { t.verts[0] = std::nanf(""); });
       },
       "tile vertex 0 lies outside the tile"},
      {"off-mesh connections starting past the last polygon",
       [](const std::filesystem::path& f, uint64_t hash) {
         rewriteTile(f, hash, [](TileSections& t) { t.header->offMeshBase = 2053; });
       },
       "off-mesh polygons"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each kind of damage gets its own folder, so a file rebuilt in one case cannot serve the
    // next.
    test::TempFolder scratch("nav");
    const std::filesystem::path folder = scratch / "navcache";
    uint64_t hash = 0;
    int polygons = 0;
    {
      World w(folder);
      w.nav->options().cacheBakesSlowerThanMs = 0;
      ASSERT_TRUE(w.load({floorObject(), wallObject()}));
      hash = w.nav->lastBake().inputHash;
      polygons = w.nav->lastBake().polygonCount;
    }
    const std::filesystem::path file = NavMeshCache(folder).fileFor(hash);
    // Applied between the two engines, when the first has finished writing and the second has not
    // yet read.
    d.apply(file, hash);

    // An agent joins the crowd right after the mesh loads, so a tile Detour cannot use
    // would crash the load.
    World w(folder);
    // Needed again in this engine, or the replacement bake might count as quick and not be stored.
    w.nav->options().cacheBakesSlowerThanMs = 0;
    LogCapture log;
    ASSERT_TRUE(w.load({floorObject(), wallObject(), agentObject("Walker", {-5, 0, 0})}));
    EXPECT_EQ(log.count("navigation cache"), 1);
    EXPECT_TRUE(log.contains(d.logged));
    EXPECT_TRUE(log.contains("baking again"));
    EXPECT_TRUE(w.nav->hasNavMesh());
    EXPECT_FALSE(w.nav->lastBake().fromCache);
    // The geometry is unchanged, so the new bake must give as many polygons as the first.
    EXPECT_EQ(w.nav->lastBake().polygonCount, polygons);
    EXPECT_TRUE(w.agent("Walker").isOnNavMesh());
    // The fresh bake replaced the bad file.
    EXPECT_TRUE(NavMeshCache(folder).load(hash).has_value());
  }
}

TEST(NavMeshCacheTest, HashFollowsGeometryAndSettings) {
  NavMeshInput input;
  input.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  input.indices = {0, 1, 2};
  const uint64_t base = navMeshInputHash(input, {});

  NavMeshInput moved = input;
  // A shift of one millimetre has to be enough, or a stale mesh would be used after a small edit.
  moved.vertices[1].x = 1.001f;
  NavMeshSettings taller;
  taller.agentHeight = 2.0f;
  NavMeshInput rewound = input;
  // The same three corners in the opposite order face the other way, which matters for what can be
  // walked on.
  rewound.indices = {0, 2, 1};

  EXPECT_EQ(navMeshInputHash(input, {}), base);
  EXPECT_NE(navMeshInputHash(moved, {}), base);
  EXPECT_NE(navMeshInputHash(input, taller), base);
  EXPECT_NE(navMeshInputHash(rewound, {}), base);
}

}  // namespace
}  // namespace rl
