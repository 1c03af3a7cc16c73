#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/MissionFixture.h"
#include "mission/Target.h"
#include "platform/core/Log.h"

namespace rl::test {

namespace {

/// Target areas over plain stand-ins for enemies: area sizes as given, enemy j of area i
/// named "/Enemies/Ei_j".
class TargetTest : public MissionFixture {
 protected:
  void loadAreas(const std::vector<int>& sizes) {
    std::string enemies;
    std::string areas;
    for (size_t i = 0; i < sizes.size(); ++i) {
      std::string list;
      for (int j = 0; j < sizes[i]; ++j) {
        const std::string name = "E" + std::to_string(i) + "_" + std::to_string(j);
        enemies += std::string(enemies.empty() ? "" : ", ") + R"({"name": ")" + name + R"("})";
        list += (list.empty() ? "\"" : ", \"") + std::string("/Enemies/") + name + "\"";
      }
      areas += std::string(areas.empty() ? "" : ", ") + R"({"Enemyies": [)" + list + "]}";
    }
    const std::string scene = R"({"objects": [
      {"name": "Areas", "components": [{"type": "Target", "fields": {"GPTargetArea": [)" +
                              areas + R"(]}}]},
      {"name": "Enemies", "children": [)" +
                              enemies + "]}]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("areas", scene));
    engine.frame();
  }
  Target& target() { return *object("/Areas").component<Target>(); }
  bool shown(size_t area, int enemy) {
    return object("/Enemies/E" + std::to_string(area) + "_" + std::to_string(enemy)).activeSelf();
  }
  /// Every enemy of `area` is in the level (or none is).
  bool areaShown(size_t area, int size, bool expected) {
    for (int j = 0; j < size; ++j) {
      if (shown(area, j) != expected) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(TargetTest, OnlyTheFirstAreaIsOutAtStart) {
  loadAreas({2, 3, 1});
  EXPECT_EQ(target().TotalArea, 3);
  EXPECT_EQ(target().currentArea, 0);
  EXPECT_TRUE(areaShown(0, 2, true));
  EXPECT_TRUE(areaShown(1, 3, false));
  EXPECT_TRUE(areaShown(2, 1, false));
}

TEST_F(TargetTest, AnAreaOpensAtTheKillThatMatchesTheAreaBeforeItWhereverTheKillsWere) {
  // Every kill counts for the current area, even one made elsewhere in the level: with a
  // first area of 4 the fourth kill of the mission opens the second area, with a first area
  // of 3 the third does (waiting for a fourth would leave nobody to kill).
  const struct {
    std::vector<int> sizes;
    int opensAt;
  } cases[] = {{{4, 3}, 4}, {{3, 4}, 3}, {{1, 2}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sizes[0]);
    loadAreas(c.sizes);
    for (int kill = 1; kill < c.opensAt; ++kill) {
      target().checkClearArea();
    }
    EXPECT_EQ(target().currentArea, 0);
    EXPECT_TRUE(areaShown(1, c.sizes[1], false));
    target().checkClearArea();
    EXPECT_EQ(target().currentArea, 1);
    EXPECT_TRUE(areaShown(1, c.sizes[1], true));
    EXPECT_EQ(target().GPTargetArea[0].killEnemy, c.sizes[0]);
  }
}

TEST_F(TargetTest, OnceTheLastAreaIsClearedLaterKillsChangeNothing) {
  loadAreas({2, 1});
  for (int i = 0; i < 3; ++i) {
    target().checkClearArea();
  }
  EXPECT_EQ(target().currentArea, 2);
  for (int i = 0; i < 5; ++i) {
    target().checkClearArea();
  }
  EXPECT_EQ(target().currentArea, 2);
  EXPECT_EQ(target().GPTargetArea[0].killEnemy, 2);
  EXPECT_EQ(target().GPTargetArea[1].killEnemy, 1);
}

TEST_F(TargetTest, WithoutAreasItSaysSoOnceAndKillsChangeNothing) {
  LogCapture log;
  loadAreas({});
  target().checkClearArea();
  target().checkClearArea();
  EXPECT_EQ(log.count("Target on /Areas: no target areas"), 1);
  EXPECT_EQ(target().currentArea, 0);
  EXPECT_EQ(target().TotalArea, 0);
}

}  // namespace
}  // namespace rl::test
