/*
 * Checks a warning light's pulsing glow and the notice that mines are near, using lamps added to
 * the running first mission. The glow is read from the lamp's material, frame by frame. The notice
 * is checked by moving the player up to one lamp and later to the other, since it is shared by the
 * lights and appears once in a mission.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mission/MineLight.h"
#include "mission/MissionFixture.h"
#include "platform/render/MeshRenderer.h"

namespace rl::test {
namespace {

/// Mission 1 with warning lights placed 20 m and 40 m beside the player's start.
class MineLightTest : public MissionFixture {
 protected:
  void SetUp() override {
    startMission1();
    start = object("/FPS Player").transform().position();
    near = &light("LightA", start + Vec3{20, 0, 0});
    far = &light("LightB", start + Vec3{40, 0, 0});
    engine.frame();
  }

  // The colour is set before MineLight is added, so the light has it as the full-glow colour that
  // its pulse scales.
  SceneObject& light(const std::string& name, const Vec3& position) {
    SceneObject& lamp = engine.createObject(name);
    lamp.transform().setPosition(position);
    Renderer& renderer = lamp.addComponent<MeshRenderer>();
    renderer.material().color = Color{1, 0.2f, 0.1f, 1};
    lamp.addComponent<MineLight>();
    return lamp;
  }
  void movePlayer(const Vec3& to) { object("/FPS Player").transform().setPosition(to); }

  Vec3 start{0};
  SceneObject* near = nullptr;
  SceneObject* far = nullptr;
};

TEST_F(MineLightTest, TheLightPulsesBetweenAQuarterAndFullGlow) {
  const Material& material = near->component<Renderer>()->material();
  // Both start outside the expected range of 0.25 to 1, so the first frame replaces them. A
  // missing glow property would read as -1 and fail the lower bound.
  float lowest = 2;
  float highest = -1;
  for (int frame = 0; frame < 90; ++frame) {
    engine.frame();
    const float glow = material.getFloat("_InnerColorPower", -1);
    lowest = std::min(lowest, glow);
    highest = std::max(highest, glow);
    EXPECT_NEAR(material.color.r, glow, 1e-4f) << "the colour follows the glow";
    EXPECT_NEAR(material.color.g, 0.2f * glow, 1e-4f);
  }
  EXPECT_NEAR(lowest, 0.25f, 0.03f);
  EXPECT_NEAR(highest, 1, 0.03f);
  EXPECT_EQ(material.color.a, 1);
}

TEST_F(MineLightTest, TheMinesNearbyNoticeShowsOnceForAllLights) {
  runSeconds(1);
  EXPECT_FALSE(slidIn("TextMinesNearby")) << "the player is far from every light";
  movePlayer(near->transform().position() - Vec3{7, 0, 0});
  engine.frame();
  EXPECT_TRUE(slidIn("TextMinesNearby"));
  runSeconds(10);
  // The first notice must be gone by now, or the last check could not tell a leftover from a
  // second showing.
  ASSERT_FALSE(slidIn("TextMinesNearby"));
  // This is 37 m from the start: 3 m from LightB, closer than the 7 m that set off the notice at
  // LightA.
  movePlayer(far->transform().position() - Vec3{3, 0, 0});
  runSeconds(0.5f);
  EXPECT_FALSE(slidIn("TextMinesNearby")) << "one notice a mission";
}

}  // namespace
}  // namespace rl::test
