/*
 * Checks how computers that have been hit count towards an extra task of two and end the mission,
 * and what a hit does to the screen and the map marker. The fixture starts mission 2, spawns two
 * copies of the template and runs a frame. Each test then hits a copy's terminal, through the hit
 * receivers or directly, and moves time on before it looks at the panels, the screen or the
 * marker.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission/ComputerDestroy.h"
#include "mission/MissionFixture.h"
#include "platform/data/TemplateStore.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/Renderer.h"
#include "player/HitReceivers.h"

namespace rl::test {
namespace {

/// Mission 2 (an extra task of two units) with two computers of the shipped template
/// placed in it.
class ComputerDestroyTest : public MissionFixture {
 protected:
  void SetUp() override {
    startMission2(3);
    SceneObject* computer = engine.templates().get("Computer");
    ASSERT_NE(computer, nullptr);
    first = engine.spawn(*computer, Vec3{4, 0, 4}, kIdentity);
    second = engine.spawn(*computer, Vec3{-4, 0, 4}, kIdentity);
    engine.frame();
  }

  /// The template's terminal takes the shots.
  SceneObject& terminal(SceneObject* computer) {
    // The component sits on a direct child and not on the spawned root, so the search goes one
    // level down.
    SceneObject* found = nullptr;
    for (Transform* child : computer->transform().children()) {
      if (child->object().component<ComputerDestroy>() != nullptr) {
        found = &child->object();
      }
    }
    EXPECT_NE(found, nullptr);
    return *found;
  }
  bool screenOn(SceneObject* computer) {
    const ComputerDestroy& target = *terminal(computer).component<ComputerDestroy>();
    return target.lcd->component<Renderer>()->enabled();
  }

  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
};

TEST_F(ComputerDestroyTest, EachComputerCountsOnceAndTheLastEndsTheMissionWhenTheEnemiesAreDead) {
  // With the three required kills made, the computers are all that still holds back the win.
  kill(3);
  ASSERT_TRUE(hitReceivers().computer(terminal(first)));
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "目 标 摧 毁  1/2");
  EXPECT_TRUE(slidIn("ExtraTaskComplete"));
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1);

  hitReceivers().computer(terminal(first));
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1) << "a destroyed computer counts nothing";
  // A win shows its panel two seconds after it is decided, so three seconds would reveal one
  // wrongly decided at 1 of 2.
  runSeconds(3);
  EXPECT_FALSE(shown("Gamecompleted"));

  hitReceivers().computer(terminal(second));
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 2);
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "目 标 摧 毁  2/2");
  runSeconds(2.1f);
  EXPECT_TRUE(shown("Gamecompleted"));
}

TEST_F(ComputerDestroyTest, AllComputersBeforeTheLastKillWinAtThatKill) {
  hitReceivers().computer(terminal(first));
  hitReceivers().computer(terminal(second));
  runSeconds(3);
  EXPECT_FALSE(shown("Gamecompleted")) << "enemies still alive";
  kill(3);
  runSeconds(2.1f);
  EXPECT_TRUE(shown("Gamecompleted"));
}

TEST_F(ComputerDestroyTest, TheScreenFlickersForASecondThenStaysDarkAndTheMarkerGoes) {
  SceneObject& shot = terminal(first);
  MinimapMarker* marker = shot.component<ComputerDestroy>()->MMIcon.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->visible());
  shot.component<ComputerDestroy>()->FireAtComputer();
  int flips = 0;
  bool last = screenOn(first);
  // Each frame is compared with the one before. More than 20 changes in 55 frames rule out a
  // screen that simply goes dark once.
  for (int frame = 0; frame < 55; ++frame) {
    engine.frame();
    flips += screenOn(first) != last ? 1 : 0;
    last = screenOn(first);
  }
  EXPECT_GT(flips, 20) << "flickering";
  EXPECT_FALSE(marker->visible()) << "off the map at once";
  runSeconds(1);
  EXPECT_FALSE(screenOn(first));
  EXPECT_TRUE(screenOn(second)) << "the other computer is untouched";
  // Looking again later tells a screen that is off for good from one caught dark between two
  // flickers.
  runSeconds(3);
  EXPECT_FALSE(screenOn(first));
  EXPECT_NE(engine.find(first->path()), nullptr) << "the computer itself stays";
}

}  // namespace
}  // namespace rl::test
