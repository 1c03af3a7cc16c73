/*
 * Checks how the render block of a scene's settings becomes a RenderSettings value. JSON goes in
 * together with the scene's path, which serves to name the scene in warnings; a value comes out
 * whatever the block holds. Absent keys keep their defaults silently, while faulty ones warn.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"

namespace rl {
namespace {

Json parse(const char* text) {
  return Json::parse(text);
}

TEST(RenderSettingsTest, ReadsTheSceneLookAndLeavesOutMissingKeys) {
  LogCapture log;
  const RenderSettings s = RenderSettings::fromSceneSettings(
      parse(R"({"render": {"ambientLight": [0.2, 0.3, 0.4], "fog": {"color": [0.5, 0.6, 0.7, 1],
                "start": 20, "end": 120}, "shadowDistance": 45}})"),
      "scenes/A.json");
  EXPECT_EQ(s.ambientLight, (Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogColor, (Color{0.5f, 0.6f, 0.7f, 1}));
  EXPECT_FLOAT_EQ(s.fogStart, 20);
  EXPECT_FLOAT_EQ(s.fogEnd, 120);
  EXPECT_FLOAT_EQ(s.shadowDistance, 45);
  // The block has no skyColor, so the default stands, and the empty log below shows that leaving a
  // key out is no fault.
  EXPECT_EQ(s.skyColor, RenderSettings{}.skyColor);
  EXPECT_TRUE(log.lines().empty());

  const RenderSettings none = RenderSettings::fromSceneSettings(parse("{}"), "scenes/B.json");
  EXPECT_FALSE(none.fog);
}

// Each bad value is one warning naming the scene and the key; the rest of the block
// still applies.
TEST(RenderSettingsTest, BadValuesWarnOnceAndKeepTheirDefaults) {
  struct Case {
    const char* block;
    const char* named;
  };
  // The faults are a channel above 1, wrong types, a negative distance, a fog range that ends
  // before it starts, a colour with two numbers and an unknown key.
  const Case cases[] = {
      {R"({"ambientLight": [2, 0, 0]})", "\"ambientLight\""},
      {R"({"skyColor": "blue"})", "\"skyColor\""},
      {R"({"shadowDistance": -5})", "\"shadowDistance\""},
      {R"({"fog": {"start": 90, "end": 30}})", "\"fog\""},
      {R"({"fog": {"color": [1, 1]}})", "\"fog.color\""},
      {R"({"fog": true})", "\"fog\""},
      {R"({"fogg": {}})", "\"fogg\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    LogCapture log;
    Json settings = Json::object();
    settings["render"] = Json::parse(c.block);
    // A valid key beside each bad one shows that the fault does not discard the whole block.
    settings["render"]["horizonColor"] = Json::array({0.1, 0.1, 0.1});
    const RenderSettings s = RenderSettings::fromSceneSettings(settings, "scenes/C.json");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("scenes/C.json"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
    // A fault inside the fog block, even in its colour alone, leaves fog off.
    EXPECT_FALSE(s.fog);
    EXPECT_EQ(s.ambientLight, RenderSettings{}.ambientLight);
    EXPECT_EQ(s.horizonColor, (Color{0.1f, 0.1f, 0.1f, 1}));
  }
}

}  // namespace
}  // namespace rl
