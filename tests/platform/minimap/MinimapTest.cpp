/*
 * Checks which blips the minimap reports as markers are attached, hidden, removed or lose their
 * objects. A marker component names a kind and a target; the map lists the markers and takes
 * position and visibility from them when asked. Hiding keeps a marker in the list, while removing
 * it or destroying its target takes it out. Destruction is checked after a frame has run, while
 * the other changes show at once.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"

namespace rl {
namespace {

class MinimapTest : public ::testing::Test {
 protected:
  MinimapTest() { installMinimap(engine, PlatformOptions{}); }

  Minimap& minimap() { return *engine.service<Minimap>(); }

  /// An enemy at `position` with its marker on a child object, as missions build them.
  MinimapMarker& enemyWithMarker(const char* name, Vec3 position) {
    SceneObject& enemy = engine.createObject(name);
    enemy.transform().setPosition(position);
    SceneObject& icon = engine.createObject("MMIcon", &enemy);
    auto& marker = icon.addComponent<MinimapMarker>();
    marker.kind = "enemy";
    marker.target = &enemy;
    return marker;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(MinimapTest, MarkerFollowsItsTargetWithItsKind) {
  MinimapMarker& marker = enemyWithMarker("Enemy", {1, 0, 2});
  auto blips = minimap().blips();
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_EQ(blips[0].position, Vec3(1, 0, 2));
  EXPECT_EQ(blips[0].kind, MinimapKind::Enemy);
  EXPECT_TRUE(blips[0].visible);

  marker.target->transform().setPosition({5, 0, -3});
  // No frame runs after the move, so the position must be read from the target at the time of the
  // call and not from a stored copy.
  EXPECT_EQ(minimap().blips()[0].position, Vec3(5, 0, -3));
}

TEST_F(MinimapTest, AttachedMarkerFollowsItsOwnerAsTheGivenKind) {
  const MinimapKind kinds[] = {MinimapKind::Enemy, MinimapKind::Mine, MinimapKind::Bomb,
                               MinimapKind::Computer, MinimapKind::Pickup};
  for (MinimapKind kind : kinds) {
    SceneObject& owner = engine.createObject("Thing");
    owner.transform().setPosition({3, 1, 4});
    MinimapMarker& marker = minimap().attach(owner, kind);
    EXPECT_EQ(marker.markerKind(), kind);
    EXPECT_EQ(parseMinimapKind(marker.kind), kind) << "the scene field agrees";
    // A new marker goes to the end of the list, so back() is the one just attached. The earlier
    // owners stay alive, which makes the final count five.
    EXPECT_EQ(minimap().blips().back().kind, kind);
    EXPECT_EQ(minimap().blips().back().position, Vec3(3, 1, 4));
  }
  EXPECT_EQ(minimap().markerCount(), 5u);
}

TEST_F(MinimapTest, HiddenMarkerStaysListedButNotVisible) {
  MinimapMarker& marker = enemyWithMarker("Enemy", {});
  // Called by name here and show() directly below, so both ways of reaching the marker are
  // covered.
  ASSERT_TRUE(marker.call("Hide"));
  ASSERT_EQ(minimap().blips().size(), 1u);
  EXPECT_FALSE(minimap().blips()[0].visible);
  marker.show();
  EXPECT_TRUE(minimap().blips()[0].visible);
}

TEST_F(MinimapTest, RemovedMarkerLeavesTheMapWhileItsObjectLives) {
  MinimapMarker& first = enemyWithMarker("Enemy", {1, 0, 0});
  enemyWithMarker("Enemy", {2, 0, 0});
  // The game hides and removes a dead enemy's marker, then destroys its object after 1 s.
  first.hide();
  ASSERT_TRUE(first.call("Remove"));
  // The object has a second left to live and no frame runs, so the reference stays valid for the
  // show() call below. The map must drop the marker because of the removal alone.
  engine.destroy(first.object(), 1.0f);
  ASSERT_EQ(minimap().blips().size(), 1u);
  EXPECT_EQ(minimap().blips()[0].position, Vec3(2, 0, 0));
  first.show();
  EXPECT_EQ(minimap().markerCount(), 1u) << "a removed marker does not come back";
}

TEST_F(MinimapTest, MarkerVanishesWhenItsTargetOrItsOwnObjectIsDestroyed) {
  MinimapMarker& byTarget = enemyWithMarker("Enemy", {});
  SceneObject& mine = engine.createObject("Mine");
  minimap().attach(mine, MinimapKind::Mine);
  ASSERT_EQ(minimap().markerCount(), 2u);

  // The enemy's marker sits on a child: destroying the enemy takes both.
  engine.destroy(*byTarget.target);
  engine.destroy(mine);
  engine.frame();
  EXPECT_EQ(minimap().markerCount(), 0u);
  EXPECT_TRUE(minimap().blips().empty());
}

TEST_F(MinimapTest, MarkerOfAnotherObjectVanishesWhenThatObjectIsDestroyed) {
  SceneObject& bomb = engine.createObject("Bomb");
  SceneObject& icon = engine.createObject("BombIcon");
  auto& marker = icon.addComponent<MinimapMarker>();
  marker.kind = "bomb";
  marker.target = &bomb;
  // Run by hand once kind and target are set, so that it works with the final values.
  marker.awake();
  ASSERT_EQ(minimap().markerCount(), 1u);
  engine.destroy(bomb);
  // The icon is not a child of the bomb, so only the target link can tell the marker that the bomb
  // is gone. The marker itself still exists and can be asked whether it is visible.
  engine.frame();
  EXPECT_TRUE(minimap().blips().empty()) << "the icon object lives on, its target does not";
  EXPECT_FALSE(marker.visible());
}

TEST_F(MinimapTest, MarkerOfInactiveObjectIsNotVisible) {
  MinimapMarker& marker = enemyWithMarker("Enemy", {});
  marker.target->setActive(false);
  const auto blips = minimap().blips();
  // An inactive target hides the blip but keeps it listed, unlike a destroyed one.
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_FALSE(blips[0].visible);
}

TEST_F(MinimapTest, UnknownKindIsLoggedAndShownAsEnemy) {
  LogCapture log;
  SceneObject& object = engine.createObject("Crate");
  SceneObject& staged = engine.createObject("Staged", &object);
  // Adding the component to an inactive object leaves time to set the kind before activation, when
  // it is checked. The log then gives the full path, parent included.
  staged.setActive(false);
  auto& marker = staged.addComponent<MinimapMarker>();
  marker.kind = "barrel";
  staged.setActive(true);
  EXPECT_TRUE(log.contains("/Crate/Staged: MinimapMarker.kind \"barrel\""));
  EXPECT_EQ(marker.markerKind(), MinimapKind::Enemy);
}

}  // namespace
}  // namespace rl
