#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/render/ImageEffect.h"
#include "player/CameraControl.h"
#include "player/WeaponEffects.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

using FPSPlayerTest = MissionFixture;

TEST_F(FPSPlayerTest, TheMissionFindsThePlayerThroughTheMainCamerasRig) {
  startMission1();
  const CameraControl& rig = *object("/Main Camera").component<CameraControl>();
  EXPECT_EQ(rig.playerObj.get(), &object("/FPS Player"));
  EXPECT_EQ(rig.weaponObj.get(), &object("/Main Camera/Weapons"));
  EXPECT_EQ(player().Ob_GPmanaer.get(), &manager());
  EXPECT_EQ(manager().WeaponEffectsComponent.get(),
            object("/FPS Player").component<WeaponEffects>());
}

TEST_F(FPSPlayerTest, DamageLowersHitPointsAndTheHealthBarFollows) {
  startMission1();
  player().ApplyDamage(61.5f);
  EXPECT_FLOAT_EQ(player().hitPoints, 38.5f);
  EXPECT_EQ(PlayerPref::Health, 38);
  EXPECT_TRUE(shown("powerbar/bar_glow"));
  EXPECT_FALSE(PlayerPref::IsGameOver);
}

TEST_F(FPSPlayerTest, ArmourPutOnSoaksTheFirstHitOfAnySizeAndIgnoresHitsWhileItLasts) {
  prefs().setInt(StoredKeys::TotalArmor, 1);
  prefs().setInt(StoredKeys::UpgradeArmor, 1);
  startMission1();
  manager().usearmor();
  player().ApplyDamage(200);
  EXPECT_EQ(player().hitPoints, 100);
  EXPECT_TRUE(PlayerPref::IsStartArmor);
  player().ApplyDamage(200);
  player().ApplyDamage(200);
  EXPECT_EQ(player().hitPoints, 100);
  EXPECT_FALSE(PlayerPref::IsGameOver);
}

TEST_F(FPSPlayerTest, DeathBelowOneHitPointEndsTheMissionASecondLater) {
  startMission1();
  player().ApplyDamage(99);
  EXPECT_FALSE(PlayerPref::IsGameOver) << "one hit point left is alive";
  player().ApplyDamage(0.5f);
  EXPECT_TRUE(PlayerPref::IsGameOver);
  EXPECT_FALSE(shown("GameOver"));
  runSeconds(1.05f);
  EXPECT_TRUE(shown("GameOver"));
  EXPECT_TRUE(object("/Main Camera").component<ImageEffect>()->enabled());
}

TEST_F(FPSPlayerTest, ADeadPlayerTakesNoMoreDamageOrHealing) {
  startMission1();
  player().showHpUnderZero = false;
  player().ApplyDamage(130);
  EXPECT_FLOAT_EQ(player().hitPoints, -30);
  player().ApplyDamage(5);
  EXPECT_EQ(player().hitPoints, 0) << "hit points below zero are not shown";
  player().HealPlayer(50);
  EXPECT_EQ(player().hitPoints, 0);
}

TEST_F(FPSPlayerTest, HealingStopsAtTheMaximumAndThenAtOneHundred) {
  startMission1();
  FPSPlayer& p = player();
  p.ApplyDamage(30);
  p.HealPlayer(10);
  EXPECT_EQ(p.hitPoints, 80);
  p.maximumHitPoints = 150;
  p.HealPlayer(500);
  EXPECT_EQ(p.hitPoints, 100);
  p.HealPlayer(-20);
  EXPECT_EQ(p.hitPoints, 80) << "a negative heal hurts";
  EXPECT_EQ(PlayerPref::Health, 80);
}

TEST_F(FPSPlayerTest, OutsideAMissionThePlayerWorksAlone) {
  ASSERT_TRUE(engine.scenes().loadSceneText("range", R"({"objects": [
    {"name": "FPS Player", "components": [{"type": "FPSPlayer", "fields": {"hitPoints": 150}}]}]})"));
  engine.frame();
  FPSPlayer& p = *engine.find("/FPS Player")->component<FPSPlayer>();
  EXPECT_EQ(p.hitPoints, 100) << "clamped at start";
  EXPECT_FALSE(p.Ob_GPmanaer);
  p.ApplyDamage(120);
  runSeconds(1.1f);
  EXPECT_TRUE(PlayerPref::IsGameOver);
}

TEST_F(FPSPlayerTest, AnExplosionIsShownWhereAskedAndClearedAway) {
  startMission1();
  const size_t before = engine.objectCount();
  object("/FPS Player").component<WeaponEffects>()->ExplosionEffect(Vec3{3, 0, 4});
  engine.frame();
  EXPECT_EQ(engine.objectCount(), before + 1);
  SceneObject* burst = engine.find("Explosion");
  ASSERT_NE(burst, nullptr);
  EXPECT_FLOAT_EQ(burst->transform().position().z, 4);
  runSeconds(3.1f);
  EXPECT_EQ(engine.objectCount(), before);
}

}  // namespace
}  // namespace rl::test
