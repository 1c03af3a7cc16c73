/*
 * Checks which sound a footstep chooses from the ground, the stance, water, a recent landing and
 * the sound setting. The walker finds the ground while the range runs and writes it into the
 * footsteps component, so a test runs the range first and then asks for a step by calling
 * `FootstepSfx()`. The chosen clip and volume are left in the component, where they are read back.
 * The last test leaves the walker out and asks for the surface at given points of a terrain.
 */
#include <gtest/gtest.h>

#include "platform/terrain/Terrain.h"
#include "player/WalkerFixture.h"

namespace rl::test {
namespace {

using FootstepsTest = WalkerFixture;

// Each surface's list holds the synthesised step of that surface.
constexpr const char* kStepLists = R"(
  "dirtSteps": ["footstep_dirt"], "stoneSteps": ["footstep_concrete"],
  "grassSteps": ["footstep_grass"], "woodSteps": ["footstep_wood"],
  "metalSteps": ["footstep_metal"], "waterSounds": ["footstep_water"],
  "defaultSteps": ["shell_drop"], "proneSteps": ["reload_bolt"], "proneStepVol": 0.4,
  "dirtLand": "impact_dirt", "metalLand": "impact_metal", "woodLand": "impact_wood",
  "stoneLand": "impact_concrete", "waterLand": "impact_water")";

// A missing clip becomes "none", so that silence can stand in the tables beside the names of
// sounds.
std::string clipName(const AudioClipPtr& clip) {
  return clip ? clip->name : "none";
}

TEST_F(FootstepsTest, TheFloorsTagChoosesTheListAndUntaggedGroundTheDefault) {
  // Concrete and stone share one list. An empty tag and one without a list, such as Glass, both
  // fall back to the default steps.
  const struct {
    const char* tag;
    const char* step;
  } kCases[] = {
      {"Metal", "footstep_metal"},
      {"Wood", "footstep_wood"},
      {"Dirt", "footstep_dirt"},
      {"Grass", "footstep_grass"},
      {"Concrete", "footstep_concrete"},
      {"Stone", "footstep_concrete"},
      {"", "shell_drop"},
      {"Glass", "shell_drop"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.tag);
    loadRange(Range().tagged(k.tag).stepsSet(kStepLists));
    runSeconds(0.5f);
    EXPECT_EQ(steps().materialType, k.tag) << "written by the walker";
    steps().FootstepSfx();
    EXPECT_EQ(clipName(steps().footStepClip), k.step);
    // Exactly one sound also shows that the standing player made no step of his own during the
    // half second.
    EXPECT_EQ(steps().aSource->oneShots().size(), 1u);
  }
}

TEST_F(FootstepsTest, StanceAndWaterComeBeforeTheSurfaceAndSilenceBeforeAll) {
  // The floor is metal in all rows, so a wrong order of choice would show up as the metal step.
  // The pond is 0.6 high around y = 0, which puts its surface at 0.3, deep enough only to wade.
  const struct {
    const char* name;
    const char* hold;
    std::string water;
    bool soundOn;
    const char* step;
    float volume;
  } kCases[] = {
      {"prone", "Prone", "", true, "reload_bolt", 0.4f},
      {"wading", "", R"({"name": "Pond", "tag": "Water", "layer": 18, "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 0.6, 20], "isTrigger": true}},
        {"type": "WaterZone", "fields": {"surfaceHeight": 0.3}}]})",
       true, "footstep_water", 1},
      {"sound off", "", "", false, "none", 1},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    loadRange(Range().tagged("Metal").with(k.water).stepsSet(kStepLists));
    if (*k.hold != '\0') {
      in().press(k.hold);
    }
    runSeconds(0.5f);
    // Turned off just for this one step and put back at once, because the setting is shared with
    // the other tests.
    PlayerPref::IsSoundOn = k.soundOn;
    steps().FootstepSfx();
    PlayerPref::IsSoundOn = true;
    EXPECT_EQ(clipName(steps().footStepClip), k.step);
    EXPECT_FLOAT_EQ(steps().volumeAmt, k.volume);
    in().releaseAll();
  }
}

TEST_F(FootstepsTest, NoStepSoundsRightAfterALandingWhichPlaysTheSurfacesOwn) {
  // The capsule's centre at 2.5 m leaves the feet 1.5 m above the floor, so the level opens with a
  // fall that ends in a landing.
  loadRange(Range().tagged("Wood").at({0, 2.5f, 0}).stepsSet(kStepLists));
  int frames = 0;
  while (walker().landStartTime < 0 && frames++ < 120) {
    engine.frame();
  }
  ASSERT_GT(walker().landStartTime, 0);
  EXPECT_EQ(playing("impact_wood"), 1) << "the landing sound of wood";
  // The refused step leaves no clip behind. The same call 0.3 s later gets the wood step, so the
  // recent landing is the only thing that held it back.
  steps().FootstepSfx();
  EXPECT_EQ(clipName(steps().footStepClip), "none") << "within 0.3 s of the landing";
  runSeconds(0.3f);
  steps().FootstepSfx();
  EXPECT_EQ(clipName(steps().footStepClip), "footstep_wood");
}

TEST_F(FootstepsTest, OnTheTerrainTheDominantLayerPicksTheListByIndexOrByItsTag) {
  // Layer 0 (grass) covers the low ground, layer 1 (dirt) everything from 2 m up; the
  // floor of the range is 0.. 4 m of gentle slope from west to east.
  const std::string ground = R"({"name": "Ground", "position": [0, 0, 0], "components": [
    {"type": "Terrain", "fields": {"size": [40, 40], "resolution": 9, "heightScale": 0,
      "layers": [{"surfaceTag": "Grass"}, {"surfaceTag": "Dirt", "minHeight": 2,
                  "heightBlend": 0.01}]}},
    {"type": "TerrainCollider"}]})";
  // The terrain is flat at height 0, so layer 0 is expected in every row and only the indices
  // differ. Naming that layer as stone or dirt in an index wins over its own Grass tag.
  const struct {
    const char* name;
    std::string indices;
    Vec3 at;
    int layer;
    const char* step;
  } kCases[] = {
      {"the layer's own tag", "", {0, 1, 0}, 0, "footstep_grass"},
      {"listed as stone", R"(, "stoneTerrainIndex2": 0)", {0, 1, 0}, 0, "footstep_concrete"},
      {"listed as dirt", R"(, "dirtTerrainIndex1": 0)", {0, 1, 0}, 0, "footstep_dirt"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    // The range's floor is switched off so that the terrain is what the player stands on.
    loadRange(Range().at(k.at).with(ground).stepsSet(kStepLists + k.indices).floorOn(false));
    runSeconds(0.5f);
    ASSERT_TRUE(steps().onTerrain) << "written by the walker";
    steps().FootstepSfx();
    EXPECT_EQ(steps().terrainIndex, k.layer);
    EXPECT_EQ(clipName(steps().footStepClip), k.step);
  }
}

TEST_F(FootstepsTest, TheDominantLayerIsTheOneOfGreatestWeightWhereThePlayerStands) {
  loadRange(Range().stepsSet(kStepLists));
  SceneObject& ground = engine.createObject("Ground");
  // The object stays inactive while the terrain is filled in, so that the terrain starts up with
  // its size and layers complete.
  ground.setActive(false);
  Terrain& terrain = ground.addComponent<Terrain>();
  terrain.size = {40, 40};
  terrain.resolution = 41;
  terrain.heightScale = 0;
  TerrainLayer grass, dirt, metalish;
  grass.surfaceTag = "Grass";
  dirt.surfaceTag = "Dirt";
  dirt.minSlope = 0;
  metalish.surfaceTag = "Metal";
  terrain.layers = {grass, dirt, metalish};
  ground.setActive(true);
  // Set by hand, in place of what the walker writes when the player stands on a terrain.
  steps().onTerrain = true;
  steps().terrain = &terrain;
  // Later layers paint over earlier ones: full cover by the last layer everywhere.
  EXPECT_EQ(steps().groundSurface({3, 0, 3}), StepSurface::Metal);
  EXPECT_EQ(steps().terrainIndex, 2);
  // With the metal list empty and layer 2 listed as gravel, the same point must now answer gravel:
  // the index decides, not the layer's Metal tag.
  steps().metalSteps.clear();
  steps().gravelTerrainIndex3 = 2;
  EXPECT_EQ(steps().groundSurface({3, 0, 3}), StepSurface::Gravel);
  // The terrain is 40 m wide, so x = 300 lies far outside it and no layer applies.
  EXPECT_EQ(steps().groundSurface({300, 0, 3}), StepSurface::Default) << "off the terrain";
}

}  // namespace
}  // namespace rl::test
