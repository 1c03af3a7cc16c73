/*
 * Sends damage messages to the object with the lean collider and checks where they end up. With
 * the range loaded they reach the player's vitals; in a level without a player the component's
 * reference stays null and the message has no one to hurt.
 */
#include <gtest/gtest.h>

#include "player/LeanColliderDamage.h"
#include "player/PlayerFixture.h"

namespace rl::test {
namespace {

using LeanColliderDamageTest = PlayerFixture;

TEST_F(LeanColliderDamageTest, AShotOnTheLeanColliderHurtsThePlayerAsABodyHitDoes) {
  loadRange("", R"({"name": "LeanCollider", "layer": 20,
                    "components": [{"type": "LeanColliderDamage"}]})");
  SceneObject& lean = object("/LeanCollider");
  EXPECT_EQ(lean.component<LeanColliderDamage>()->FPSPlayerComponent.get(), &vitals());
  EXPECT_EQ(engine.send(lean, "ApplyDamage", 30.5f), 1);
  EXPECT_FLOAT_EQ(vitals().hitPoints, 69.5f);
  EXPECT_EQ(playing(effects()), std::vector<std::string>{"pain_big"});
  // 30.5 of the 100 hit points went before, so 69.5 are left and 80 is enough to end the game.
  engine.send(lean, "ApplyDamage", 80.0f);
  EXPECT_TRUE(PlayerPref::IsGameOver);
}

TEST_F(LeanColliderDamageTest, WithoutARigToFindThePlayerTheShotIsLost) {
  ASSERT_TRUE(engine.scenes().loadSceneText("empty", R"({"objects": [
    {"name": "LeanCollider", "components": [{"type": "LeanColliderDamage"}]}]})"));
  engine.frame();
  SceneObject& lean = object("/LeanCollider");
  EXPECT_EQ(lean.component<LeanColliderDamage>()->FPSPlayerComponent.get(), nullptr);
  EXPECT_EQ(engine.send(lean, "ApplyDamage", 30.0f), 1);
}

}  // namespace
}  // namespace rl::test
