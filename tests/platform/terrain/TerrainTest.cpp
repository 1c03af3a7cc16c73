/*
 * Tests terrain together with the modules that consume it: ray casts, rigid bodies and navigation
 * all have to agree with the heights the terrain reports. Most tests build a scene as JSON text
 * through load, fetch the component by path, and compare heightAt with a ray from above or with
 * where a body or agent stands. Heights come from pictures, seeded noise and flat areas; layers
 * then follow from height, slope and weight maps. The last tests feed in faulty fields and expect
 * one warning and ground that can still be used.
 */
#include "platform/terrain/Terrain.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TerrainCollider.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// An engine with resources, physics, navigation and terrain, loading small scenes of ground.
class TerrainTest : public ::testing::Test {
 protected:
  TerrainTest() {
    PlatformOptions options;
    options.memorySave = true;
    installResources(engine, options);
    installPhysics(engine, options);
    installNavigation(engine, options);
    installTerrain(engine, options);
  }

  /// A scene of one ground object "Ground" with these Terrain fields (and a collider),
  /// plus any other objects.
  bool load(const std::string& terrainFields, const std::string& placement = "",
            const std::vector<std::string>& others = {},
            const std::string& colliderFields = R"({"navigationStatic": true})") {
    // In a format string {{ stands for a literal brace. The placement text holds extra members of
    // the object, such as its position, and must come without a leading comma, since one is added
    // here when the text is not empty.
    std::string objects = fmt::format(
        R"({{"name": "Ground"{}, "components": [{{"type": "Terrain", "fields": {}}},
             {{"type": "TerrainCollider", "fields": {}}}]}})",
        placement.empty() ? "" : ", " + placement, terrainFields, colliderFields);
    for (const std::string& o : others) {
      objects += "," + o;
    }
    // This file name comes back in the warnings, and the fault tests search for it.
    return engine.scenes().loadSceneText(
        "yard.json", fmt::format(R"({{"name": "Yard", "objects": [{}]}})", objects));
  }

  // The path must name a loaded object that has a Terrain; the results of both lookups are
  // dereferenced directly.
  Terrain& terrain(const char* path = "/Ground") {
    return *engine.find(path)->component<Terrain>();
  }
  Physics& physics() { return *engine.service<Physics>(); }

  /// The ground height straight below (x, z) as a ray from high above finds it.
  std::optional<RaycastHit> rayDown(float x, float z) {
    // The ray starts at y = 200, so the ground must lie below that. The result is empty where
    // there is no ground under the point.
    return physics().raycast({x, 200, z}, {0, -1, 0});
  }

  void runSeconds(float seconds) {
    engine.runFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

// The picture "corner" is 3 × 3: its top-left pixel white, its middle mid-grey (128), the
// rest black. On a 4 × 4 m terrain of 3 × 3 points, heightScale 2, placed at (10, 1, −5).
TEST_F(TerrainTest, APictureGivesTheHeightsAndRaysMeetTheGroundThere) {
  ASSERT_TRUE(load(R"({"size": [4, 4], "resolution": 3, "heightScale": 2,
                       "heightMap": "Terrain/corner"})",
                   R"("position": [10, 1, -5])"));
  // A grey of 128 out of 255 times the height scale of 2 is about 1.004. The object's own height
  // of 1 is added in each case below.
  const float mid = 2 * 128.0f / 255.0f;
  struct Case {
    const char* where;
    float x, z;
    float height;
    bool onTheRim = false;  // rays exactly along the outer edge may slip past it
  };
  // Points are 2 m apart. World (8.5, -4.7) is local (-1.5, 0.3), a fraction 0.25 across and 0.15
  // up the far-left cell. That cell's near-right corner is mid-grey and its far-left corner white,
  // so the height is 1 + 0.25 × 1.004 + 0.15 × 2, about 1.55. In the farther triangle the weights
  // are measured back from the opposite corner: fractions 0.85 and 0.75 leave 0.15 for white and
  // 0.25 for grey.
  const Case cases[] = {
      {"the middle pixel at the centre", 10, -5, 1 + mid},
      {"the top-left pixel at the far (+Z) left (−X) corner", 8, -3, 1 + 2, true},
      {"the near right corner", 12, -7, 1, true},
      {"the far right corner", 12, -3, 1, true},
      {"half way along the far edge", 9, -3, 1 + 1, true},
      // Cell (0, 1) is split from point (1, 1) to (0, 2); the other split would give
      // other heights on both sides of it.
      {"in the far-left cell's nearer triangle", 8.5f, -4.7f, 1 + 0.25f * mid + 0.15f * 2},
      {"in the far-left cell's farther triangle", 9.7f, -3.5f, 1 + 0.15f * 2 + 0.25f * mid},
      {"on the far-left cell's split", 9, -4, 1 + 0.5f * mid + 0.5f * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Just x and z choose the spot; the y of 50 does not affect the answer, which is a world
    // height.
    const std::optional<float> h = terrain().heightAt({c.x, 50, c.z});
    ASSERT_TRUE(h.has_value());
    EXPECT_NEAR(*h, c.height, 1e-4f);
    // The reported height has been checked by now; just the ray is skipped.
    if (c.onTheRim) {
      continue;
    }
    const std::optional<RaycastHit> hit = rayDown(c.x, c.z);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, c.height, 1e-3f);
  }
  // The terrain is 4 m wide around x = 10, so it ends at 12.
  EXPECT_FALSE(terrain().heightAt({14.5f, 0, -5}).has_value()) << "off the ground";
  EXPECT_FALSE(rayDown(14.5f, -5).has_value());
}

// Seeded noise under a turned, moved terrain: wherever a ray comes down it meets the
// triangle the terrain reports, with the same slope.
TEST_F(TerrainTest, RaysAgreeWithTheReportedHeightsAndSlopesEverywhere) {
  ASSERT_TRUE(load(R"({"size": [60, 40], "resolution": 33, "heightScale": 12, "seed": 5,
                       "noise": {"featureSize": 12, "octaves": 3}})",
                   R"("position": [3, -2, 7], "rotation": [0, 30, 0])"));
  const Terrain& ground = terrain();
  // The range is compared with 0 and the height scale alone, without the object's height of -2.
  const auto [lowest, highest] = ground.grid().range();
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 12.0f);
  EXPECT_GT(highest - lowest, 4.0f) << "the noise makes hills";

  // A fixed seed repeats the same points on each run, so a failure can be reproduced.
  Random random(11);
  int checked = 0;
  for (int n = 0; n < 400; ++n) {
    // Drawn in the terrain's own space, half a metre inside its 30 by 20 half size, so that no ray
    // comes down on the rim.
    const Vec3 local{random.range(-29.5f, 29.5f), 0, random.range(-19.5f, 19.5f)};
    // The terrain is turned by 30° and moved, so a mix-up of local and world positions would show
    // up as wrong heights.
    const Vec3 world = ground.transform().transformPoint(local);
    const std::optional<float> h = ground.heightAt(world);
    ASSERT_TRUE(h.has_value());
    const std::optional<RaycastHit> hit = rayDown(world.x, world.z);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground.object().component<TerrainCollider>());
    EXPECT_NEAR(hit->point.y, *h, 2e-3f) << "at " << local.x << ", " << local.z;
    // A dot product of 0.999 allows the two normals to differ by about 2.5°.
    EXPECT_GT(glm::dot(hit->normal, ground.normalAt(world)), 0.999f);
    ++checked;
  }
  EXPECT_EQ(checked, 400);
}

TEST_F(TerrainTest, TheSameSeedGivesTheSameGroundAndFlatAreasLevelIt) {
  // Members without their enclosing braces, so that a seed and further fields can be added behind
  // them.
  const std::string noise = R"("size": [80, 80], "resolution": 41, "heightScale": 20,
                               "noise": {"featureSize": 20})";
  // The extra text is placed right after the seed, so it has to bring its own leading comma.
  auto ground = [&](const std::string& name, int seed, const std::string& extra) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Terrain",
                            "fields": {{{}, "seed": {}{}}}}}]}})",
                       name, noise, seed, extra);
  };
  ASSERT_TRUE(load(fmt::format("{{{}, \"seed\": 5}}", noise), "",
                   {ground("Twin", 5, ""), ground("Other", 6, ""),
                    ground("Levelled", 5,
                           R"(, "flatAreas": [{"center": [10, -10], "radius": 12,
                                               "falloff": 8, "height": 3}])")}));
  const HeightGrid& a = terrain().grid();
  const HeightGrid& twin = terrain("/Twin").grid();
  const HeightGrid& other = terrain("/Other").grid();
  const HeightGrid& levelled = terrain("/Levelled").grid();
  // Compared exactly, without tolerance: equal seeds and fields must repeat the same heights to
  // the last bit.
  EXPECT_EQ(a.heights(), twin.heights());

  int differ = 0;
  for (int j = 0; j < a.resolution(); ++j) {
    for (int i = 0; i < a.resolution(); ++i) {
      // Counts grid points where the two seeds differ by more than half a metre; small chance
      // differences do not count.
      differ += std::abs(a.at(i, j) - other.at(i, j)) > 0.5f ? 1 : 0;
      const Vec3 p = a.point(i, j);
      // Distance on the ground from the flat area's centre at (10, -10), hence the plus sign for
      // z.
      const float d = glm::length(Vec2{p.x - 10, p.z + 10});
      // The level part reaches to the radius of 12 and the blend to 12 + 8 = 20. Beyond that the
      // ground must equal the unlevelled one exactly.
      if (d <= 12) {
        EXPECT_FLOAT_EQ(levelled.at(i, j), 3.0f) << "inside the flat area";
      } else if (d >= 20) {
        EXPECT_EQ(levelled.at(i, j), a.at(i, j)) << "beyond its falloff";
      } else {
        // Within the blend a height lies between the old ground and the flat level. Where the
        // ground was 9, for example, the result may be anything from 3 to 9.
        EXPECT_GE(levelled.at(i, j), std::min(a.at(i, j), 3.0f) - 1e-4f) << "blending";
        EXPECT_LE(levelled.at(i, j), std::max(a.at(i, j), 3.0f) + 1e-4f) << "blending";
      }
    }
  }
  // 41 × 41 is 1681 points, so more than 840 of them have to differ.
  EXPECT_GT(differ, a.resolution() * a.resolution() / 2) << "another seed, other ground";
}

// Fields changed at run time take effect on rebuild: heights, the drawn mesh and the
// physics world's shape all follow.
TEST_F(TerrainTest, ARebuildAfterChangingTheFieldsMovesTheGroundEverywhere) {
  ASSERT_TRUE(load(R"({"size": [20, 20], "resolution": 11, "heightScale": 0})", "", {}, "{}"));
  Terrain& ground = terrain();
  // Taken before the rebuild, to be compared with the stamp afterwards.
  const uint64_t before = ground.mesh()->stamp();
  EXPECT_NEAR(rayDown(2, 3)->point.y, 0.0f, 1e-4f);

  // Centre, radius 5, falloff 2 and height 4. The point (2, 3) is about 3.6 from the centre and so
  // fully raised, while (9, -9) is about 12.7 away, past the outer edge at 7.
  ground.flatAreas.push_back(TerrainFlatArea{Vec2{0, 0}, 5, 2, 4});
  ground.rebuild();
  EXPECT_FLOAT_EQ(*ground.heightAt({2, 0, 3}), 4.0f);
  EXPECT_NEAR(rayDown(2, 3)->point.y, 4.0f, 1e-3f);
  EXPECT_NEAR(rayDown(9, -9)->point.y, 0.0f, 1e-3f) << "beyond the flat area's falloff";
  EXPECT_NE(ground.mesh()->stamp(), before) << "the window uploads the new ground";
  // The bounds have to grow with the heights; stale ones would still end at 0.
  EXPECT_FLOAT_EQ(ground.mesh()->bounds.max().y, 4.0f);
}

// "ramp" rises from black in the west to white in the east; 8 × 8 m, 5 × 5 points.
TEST_F(TerrainTest, TheDominantLayerFollowsHeightAndSlopeRulesAndWeightMaps) {
  // Sand, grass and snow divide the heights at 1.5 and 3.5, and rock takes over from 40° upwards.
  // Blends of 0 make the borders sharp, so the expected layer is never a near tie.
  const std::string layers = R"("layers": [
      {"surfaceTag": "Sand", "maxHeight": 1.5, "heightBlend": 0},
      {"surfaceTag": "Grass", "minHeight": 1.5, "maxHeight": 3.5, "heightBlend": 0},
      {"surfaceTag": "Snow", "minHeight": 3.5, "heightBlend": 0},
      {"surfaceTag": "Rock", "minSlope": 40, "slopeBlend": 0}])";
  // Both ramps use the same picture over 8 m. A height scale of 4 gives a slope of atan(4 / 8),
  // about 27° and below the rock limit; 12 gives atan(12 / 8), about 56° and above it.
  auto ramp = [&](const char* name, int heightScale, const std::string& position) {
    return fmt::format(R"({{"name": "{}", "position": {}, "components": [{{"type": "Terrain",
        "fields": {{"size": [8, 8], "resolution": 5, "heightScale": {},
                    "heightMap": "Terrain/ramp", {}}}}}]}})",
                       name, position, heightScale, layers);
  };
  ASSERT_TRUE(load(R"({"size": [8, 8], "resolution": 5, "layers": [
                        {"surfaceTag": "Grass"},
                        {"surfaceTag": "Mud", "weightMap": "Terrain/left_strip"}]})",
                   "", {ramp("Gentle", 4, "[20, 0, 0]"), ramp("Steep", 12, "[40, 0, 0]")}));

  struct Case {
    const char* terrain;
    float x, z;
    const char* tag;
  };
  // The gentle ramp runs from x = 16 to 24 and rises 4, so x = 17.5 lies at 0.75 (sand), x = 20 at
  // 2 (grass) and x = 24 at 4 (snow).
  const Case cases[] = {
      // The gentle ramp (about 27°): by height alone.
      {"/Gentle", 16, 0, "Sand"},
      {"/Gentle", 17.5f, 2, "Sand"},
      {"/Gentle", 20, -3, "Grass"},
      {"/Gentle", 24, 3, "Snow"},
      // The steep one (about 56°): rock, listed last, covers every height.
      {"/Steep", 36, 0, "Rock"},
      {"/Steep", 43, -2, "Rock"},
      // The weight map paints mud down the western edge over the grass.
      {"/Ground", -4, 0, "Mud"},
      {"/Ground", -3.5f, 3, "Mud"},
      {"/Ground", -1, 0, "Grass"},
      {"/Ground", 3, -3, "Grass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}, {}", c.terrain, c.x, c.z));
    const TerrainLayer* layer = terrain(c.terrain).dominantLayerAt({c.x, 0, c.z});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->surfaceTag, c.tag);
  }
  // The terrain reaches 4 m from its centre, so x = 9 is outside and has no layer at all.
  EXPECT_EQ(terrain().dominantLayerAt({9, 0, 0}), nullptr) << "off the ground";
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      // The weights of the four layers add up to 1 at each grid point, so blending them neither
      // brightens nor darkens the ground.
      EXPECT_NEAR(terrain("/Gentle").weight(0, i, j) + terrain("/Gentle").weight(1, i, j) +
                      terrain("/Gentle").weight(2, i, j) + terrain("/Gentle").weight(3, i, j),
                  1.0f, 1e-5f);
    }
  }
}

// A ball and a standing capsule (the player's shape) dropped on rolling ground.
TEST_F(TerrainTest, BodiesAndTheCharacterStayOnTheGround) {
  // The placeholders are, in order, the name, x, z, the collider and freezeRotation. Bodies start
  // at y = 12, well above ground that is at most 4 high.
  const std::string body = R"({{"name": "{}", "position": [{}, 12, {}],
      "components": [{}, {{"type": "RigidBody", "fields": {{"freezeRotation": {}}}}}]}})";
  ASSERT_TRUE(load(
      R"({"size": [40, 40], "resolution": 41, "heightScale": 4, "seed": 2,
                       "noise": {"featureSize": 15},
                       "flatAreas": [{"center": [-8, 0], "radius": 3, "falloff": 2, "height": 1}]})",
      "",
      {fmt::format(fmt::runtime(body), "Ball", -8, 0, R"({"type": "SphereCollider"})", "false"),
       fmt::format(fmt::runtime(body), "Player", 6, 4,
                   R"({"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}})",
                   "true")}));
  Transform& ball = engine.find("/Ball")->transform();
  Transform& player = engine.find("/Player")->transform();
  runSeconds(2);  // the fall and the landing
  // Checked on each of 120 frames, not just at the end, so that a short dip through the surface is
  // caught too.
  for (int step = 0; step < 120; ++step) {
    engine.frame(kFrame);
    // Read again each step, because the player may slide along the slope.
    const float ground = *terrain().heightAt(player.position());
    // The capsule is 1.8 high, so its foot is 0.9 below its centre. It may sink in by 5 cm at
    // most.
    ASSERT_GE(player.position().y - 0.9f, ground - 0.05f) << "the capsule's foot, step " << step;
  }
  // The patch is level at 1 and the ball's centre rests half a metre above it.
  EXPECT_NEAR(ball.position().y, 1.5f, 0.05f) << "resting on the flat patch";
  EXPECT_LT(glm::length(engine.find("/Ball")->component<RigidBody>()->velocity), 0.1f);

  // The cast begins inside the player's own capsule, so the collider check below also shows that
  // the player does not hit itself.
  const std::optional<RaycastHit> feet =
      physics().sphereCast(player.position(), 0.3f, {0, -1, 0}, 5);
  ASSERT_TRUE(feet.has_value()) << "the player's ground check meets the terrain";
  EXPECT_EQ(feet->collider, terrain().object().component<TerrainCollider>());
}

TEST_F(TerrainTest, AgentsWalkTheGroundWithinItsNavigationExtent) {
  // Only the middle 30 m square of the 60 m terrain goes into the bake.
  ASSERT_TRUE(load(R"({"size": [60, 60], "resolution": 31, "heightScale": 3, "seed": 9,
                       "noise": {"featureSize": 25}})",
                   R"("position": [0, 2, 0])",
                   {R"({"name": "Walker", "components": [{"type": "NavAgent",
                                                          "fields": {"speed": 4}}]})"},
                   R"({"navigationStatic": true, "navigationExtent": 30})"));
  const Navigation& nav = *engine.service<Navigation>();
  ASSERT_TRUE(nav.hasNavMesh());

  const Terrain& ground = terrain();
  // Lifts a ground position to the terrain's world height, which includes the object's y of 2.
  auto onGround = [&](float x, float z) { return Vec3{x, *ground.heightAt({x, 0, z}), z}; };
  // All four lie within 15 m of the centre on both axes, the half width of the baked square.
  for (const Vec3& p : {onGround(-10, -10), onGround(0, 0), onGround(12, 5), onGround(-5, 13)}) {
    const std::optional<Vec3> onMesh = nav.samplePosition(p, 1);
    ASSERT_TRUE(onMesh.has_value()) << p.x << ", " << p.z;
    // The mesh follows the ground approximately, so its height may differ by up to 0.4 m.
    EXPECT_NEAR(onMesh->y, p.y, 0.4f);
  }
  // The point is 10 m past the baked edge on both axes, far more than the search distance of 2.
  EXPECT_FALSE(nav.samplePosition(onGround(25, 25), 2).has_value()) << "beyond the extent";

  NavAgent& walker = *engine.find("/Walker")->component<NavAgent>();
  // Held by reference, so the position is read anew each time while the walker moves.
  const Transform& at = walker.transform();
  // The walker has to be put on the mesh before it is given a destination there.
  ASSERT_TRUE(walker.Warp(onGround(-10, -10)));
  ASSERT_TRUE(walker.SetDestination(onGround(10, 10)));
  // Leaves height out, since the ground rises and falls along the way.
  auto away = [&] { return glm::length(Vec2{at.position().x - 10, at.position().z - 10}); };
  // The straight way is about 28 m, or 7 s at speed 4; the limit of 1200 frames, 20 s, ends the
  // loop if the walker never arrives.
  for (int n = 0; n < 60 * 20 && away() > 0.5f; ++n) {
    engine.frame(kFrame);
    ASSERT_NEAR(at.position().y, *ground.heightAt(at.position()), 0.5f) << "on the ground";
  }
  // The loop also ends on its time limit, so arrival has to be checked separately.
  EXPECT_LT(away(), 0.5f) << "arrived";
}

// One faulty Terrain: what becomes the test's name, fields is the JSON given to load, and field is
// the path the warning must name, with an index for list entries.
struct GroundFault {
  const char* what;
  const char* fields;
  const char* field;
};

class TerrainFaultTest : public TerrainTest, public ::testing::WithParamInterface<GroundFault> {};

TEST_P(TerrainFaultTest, AFaultInTheHeightsIsOneLineNamingTheFieldAndTheGroundLiesFlat) {
  // Has to be in place before the load, which is when the warning is written.
  LogCapture log;
  // A fault in the heights does not fail the scene: the object still comes up, with flat ground in
  // place of the described one.
  ASSERT_TRUE(load(GetParam().fields, "", {}, "{}"));
  const HeightGrid& grid = terrain().grid();
  ASSERT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  const std::string& line = log.lines().front().text;
  EXPECT_NE(
      line.find(fmt::format("yard.json: object /Ground, field Terrain.{}:", GetParam().field)),
      std::string::npos)
      << line;
  EXPECT_NE(line.find("the terrain lies flat"), std::string::npos) << line;
  EXPECT_EQ(grid.range(), (std::pair<float, float>{0.0f, 0.0f}));
  // Holds even where the scene asked for one point: a side needs two to form a cell for rays to
  // hit.
  EXPECT_GE(grid.resolution(), 2);
  EXPECT_NEAR(rayDown(1, 1)->point.y, 0.0f, 1e-4f) << "the physics world sees the flat stand-in";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TerrainFaultTest,
    ::testing::Values(
        GroundFault{"missing picture", R"({"heightMap": "Terrain/nowhere"})", "heightMap"},
        GroundFault{"not a picture", R"({"heightMap": "Terrain/broken"})", "heightMap"},
        GroundFault{"refused path", R"({"heightMap": "../scenes/index.json"})", "heightMap"},
        GroundFault{"one point", R"({"resolution": 1})", "resolution"},
        GroundFault{"too many points", R"({"resolution": 5000})", "resolution"},
        GroundFault{"no width", R"({"size": [0, 10]})", "size"},
        GroundFault{"no octaves", R"({"noise": {"octaves": 0}})", "noise.octaves"},
        GroundFault{"negative radius", R"({"flatAreas": [{"radius": -1}]})", "flatAreas[0]"}),
    [](const auto& info) {
      // Test names may contain just letters, digits and underscores, so "no octaves" becomes
      // no_octaves. The results must differ from one another, since duplicate names are rejected.
      std::string name = info.param.what;
      for (char& c : name) {
        // std::isalnum is undefined for negative values, which a plain char may hold, hence the
        // cast.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST_F(TerrainTest, AMissingWeightMapLeavesItsLayerOutWithOneLine) {
  LogCapture log;
  ASSERT_TRUE(load(R"({"size": [10, 10], "resolution": 5, "layers": [
                        {"surfaceTag": "Grass"},
                        {"surfaceTag": "Mud", "weightMap": "Terrain/nowhere"}]})"));
  const Terrain& ground = terrain();
  ASSERT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  // The index counts from 0, so layers[1] is the mud layer.
  EXPECT_NE(log.lines().front().text.find(
                "yard.json: object /Ground, field Terrain.layers[1].weightMap:"),
            std::string::npos)
      << log.lines().front().text;
  // Points are 2.5 m apart on this 10 m terrain, so (-5, 0) is grid point (0, 2), the same spot as
  // in the next check. The mud gets weight 0 there, not the full weight of a layer without a map,
  // which would cover the grass.
  EXPECT_EQ(ground.dominantLayerAt({-5, 0, 0})->surfaceTag, "Grass");
  EXPECT_EQ(ground.weight(1, 0, 2), 0.0f);
}

}  // namespace
}  // namespace rl
