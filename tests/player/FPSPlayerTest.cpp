/*
 * Covers the player's health from the first blow to the end of the mission: damage, armour,
 * healing, blocking, pain sounds, screen flashes, hunger and regeneration. The first part runs
 * mostly in a mission, where the manager shows the health and ends the game; the second puts the
 * player on a bare range and changes single settings. ApplyDamage is the way in for most of these
 * tests, and the result is read from hitPoints, the sounds played and PlayerPref. PlayerPref is
 * static and outlives a loaded scene, so some tests reset its flags before loading or put them
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/PainFade.h"
#include "player/PlayerFixture.h"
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
  const Text& figure = *hud("TxtHealth").component<Text>();
  const Color normal = figure.color;
  EXPECT_EQ(figure.text, "100") << "the mission's own health figure is the player's";
  // 61.5 leaves 38.5, which shows as 38, since a half rounds to the even neighbour; the heal of 40
  // then makes 78.5, shown as 78.
  player().ApplyDamage(61.5f);
  EXPECT_FLOAT_EQ(player().hitPoints, 38.5f);
  EXPECT_EQ(PlayerPref::Health, 38);
  EXPECT_TRUE(shown("powerbar/bar_glow"));
  EXPECT_EQ(figure.text, "38");
  EXPECT_NE(figure.color, normal) << "low health shows in warning colours";
  player().HealPlayer(40);
  EXPECT_EQ(figure.text, "78");
  EXPECT_EQ(figure.color, normal);
  EXPECT_FALSE(PlayerPref::IsGameOver);
}

TEST_F(FPSPlayerTest, ArmourPutOnSoaksTheFirstHitOfAnySizeAndIgnoresHitsWhileItLasts) {
  for (const float firstHit : {0.5f, 30.0f, 200.0f}) {
    SCOPED_TRACE(firstHit);
    // Stored values and static flags outlast the mission of the row before, so each row sets them
    // again before its own mission starts.
    prefs().setInt(StoredKeys::TotalArmor, 1);
    prefs().setInt(StoredKeys::UpgradeArmor, 1);
    PlayerPref::IsPickArmor = false;
    PlayerPref::IsStartArmor = false;
    startMission1();
    manager().usearmor();
    ASSERT_TRUE(PlayerPref::IsPickArmor);
    player().ApplyDamage(firstHit);
    EXPECT_EQ(player().hitPoints, 100);
    EXPECT_TRUE(PlayerPref::IsStartArmor);
    player().ApplyDamage(200);
    player().ApplyDamage(200);
    EXPECT_EQ(player().hitPoints, 100);
    EXPECT_FALSE(PlayerPref::IsGameOver);
    runSeconds(5.2f);
    EXPECT_FALSE(PlayerPref::IsPickArmor) << "the manager ends the armour after its time";
    player().ApplyDamage(30);
    EXPECT_EQ(player().hitPoints, 70);
  }
}

TEST_F(FPSPlayerTest, DeathBelowOneHitPointEndsTheMissionASecondLater) {
  startMission1();
  player().ApplyDamage(99);
  EXPECT_FALSE(PlayerPref::IsGameOver) << "one hit point left is alive";
  // Half a point is left, above zero but below one, which is already death. The screen follows
  // after one second, hence the wait of 1.05.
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
  // A blow on the dead takes nothing off: with showHpUnderZero off, -30 goes to 0 and not to -35.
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
  // The heal is cut first to the maximum of 150 and then to a fixed 100, so raising
  // maximumHitPoints above 100 gains nothing here.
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

TEST_F(FPSPlayerTest, AnExplosionMovesTheOneBlastObjectAndClearsTheGrenadeFlag) {
  startMission1();
  SceneObject& blast = engine.createObject("Blast");
  ParticleSystem& burst = blast.addComponent<ParticleSystem>();
  burst.emissionRate = 12;
  // Not playing on awake leaves the burst empty until the effect starts it, so the 12 particles
  // counted come from the explosion.
  burst.playOnAwake = false;
  WeaponEffects& effects = *object("/FPS Player").component<WeaponEffects>();
  effects.explosion = &blast;
  PlayerPref::isGarnadeThrough = true;
  effects.ExplosionEffect(Vec3{3, 0, 4});
  EXPECT_FLOAT_EQ(blast.transform().position().z, 4);
  EXPECT_EQ(burst.particleCount(), 12);
  EXPECT_FALSE(PlayerPref::isGarnadeThrough);
}

TEST_F(FPSPlayerTest, TheMissionEndsOnceHoweverOftenTheDeadAreHit) {
  startMission1();
  player().ApplyDamage(150);
  player().ApplyDamage(150);
  EXPECT_FLOAT_EQ(player().hitPoints, -50) << "the second blow finds the player dead";
  runSeconds(1.1f);
  player().ApplyDamage(150);
  runSeconds(1.1f);
  EXPECT_TRUE(shown("GameOver"));
  // The game-over screen looks the same however often it is opened; the single interstitial
  // request shows that the mission ended once.
  EXPECT_EQ(interstitialRequests(), 1);
}

// ---------------------------------------------------------------- on the range

using PlayerVitalsTest = PlayerFixture;

struct PainCase {
  const char* what;
  float hitPointsBefore;
  float damage;
  bool holdingBreath;
  const char* sound;
};

TEST_F(PlayerVitalsTest, ThePainSoundFollowsTheBlowAndTheHealthLeft) {
  // Both limits are tested at the edge: 30 is small and 30.5 big, while 50 - 15 leaves 35, below
  // 40, and 50 - 10 leaves exactly 40, which is not below. Holding the breath turns a blow that
  // would be small into a gasp.
  const PainCase cases[] = {
      {"thirty is a small blow", 100, 30, false, "pain_little"},
      {"above thirty is a big one", 100, 30.5f, false, "pain_big"},
      {"below forty left hurts more", 50, 15, false, "pain_big"},
      {"forty left is still a small blow", 50, 10, false, "pain_little"},
      {"under water the player gasps", 100, 5, true, "pain_drown"},
  };
  for (const PainCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadRange();
    vitals().hitPoints = c.hitPointsBefore;
    walker().holdingBreath = c.holdingBreath;
    vitals().ApplyDamage(c.damage);
    EXPECT_EQ(playing(effects()), std::vector<std::string>{c.sound});
  }
}

TEST_F(PlayerVitalsTest, HitsInQuickSuccessionMakeOnePainSound) {
  loadRange();
  vitals().ApplyDamage(5);
  engine.frame();
  vitals().ApplyDamage(5);
  EXPECT_EQ(playing(effects()).size(), 1u);
  const float windowEnd = vitals().gotHitTimer - static_cast<float>(engine.time().time);
  EXPECT_GE(windowEnd, 0.45f);
  EXPECT_LE(windowEnd, 0.75f);
  // 0.8 s is longer than the longest window of 0.75 s, so the third blow may sound again.
  runSeconds(0.8f);
  vitals().ApplyDamage(5);
  EXPECT_EQ(playing(effects()).size(), 1u) << "the first sound is over, the new one plays";
  EXPECT_FLOAT_EQ(vitals().hitPoints, 85);
}

TEST_F(PlayerVitalsTest, SoundsOffKeepsThePlayerSilent) {
  loadRange();
  PlayerPref::IsSoundOn = false;
  // 50 and then 60 take the player from pain to death, so both sounds are covered. The flag is
  // static and is put back below for the tests that follow.
  vitals().ApplyDamage(50);
  vitals().ApplyDamage(60);
  EXPECT_TRUE(playing(effects()).empty());
  PlayerPref::IsSoundOn = true;
}

struct HealthColourCase {
  float hitPoints;
  const char* shown;
  Color colour;
};

TEST_F(PlayerVitalsTest, TheHealthTextShowsWholeHitPointsInTheColourOfTheDanger) {
  const Color normal{1, 1, 1, 1};
  // The text rounds halves to the even number, 25.5 to 26 and 40.5 to 40, but the colour goes by
  // the exact value: 25 is red, 25.5 and 40 are yellow. So the figure 40 appears in yellow for 40
  // and in the normal colour for 40.5.
  const HealthColourCase cases[] = {
      {25, "25", {1, 0, 0, 1}}, {25.5f, "26", {1, 1, 0, 1}}, {40, "40", {1, 1, 0, 1}},
      {40.5f, "40", normal},    {41.5f, "42", normal},       {100, "100", normal},
  };
  for (const HealthColourCase& c : cases) {
    SCOPED_TRACE(c.hitPoints);
    loadRange();
    vitals().ApplyDamage(100 - c.hitPoints);
    const Text& label = *vitals().healthText;
    EXPECT_EQ(label.text, c.shown);
    EXPECT_EQ(label.color, c.colour);
  }
}

TEST_F(PlayerVitalsTest, AHitFlashesTheScreenAsStrongAsTheBlow) {
  loadRange();
  vitals().ApplyDamage(2);
  SceneObject* flash = engine.find("PainFade");
  ASSERT_NE(flash, nullptr);
  EXPECT_FLOAT_EQ(flash->component<Image>()->color.a, 0.4f);
  EXPECT_FLOAT_EQ(flash->component<Image>()->color.r, 0.221f);
}

TEST_F(PlayerVitalsTest, DeathPlaysOnceStopsThePlayerAndTintsTheViewASecondLater) {
  loadRange();
  walker().inputY = 1;
  walker().sprintActive = true;
  vitals().ApplyDamage(150);
  vitals().ApplyDamage(150);
  EXPECT_EQ(playing(effects()), (std::vector<std::string>{"pain_big", "die"}));
  EXPECT_TRUE(PlayerPref::IsGameOver);
  EXPECT_EQ(walker().inputY, 0);
  EXPECT_FALSE(walker().sprintActive);
  vitals().HealPlayer(50);
  EXPECT_FLOAT_EQ(vitals().hitPoints, -50) << "the dead are not healed";
}

struct BlockCase {
  const char* what;
  Vec3 attackerAt;
  bool melee;
  bool aiming;
  float sinceShot;
  float damageTaken;
};

TEST_F(PlayerVitalsTest, ABlockTakesAShareOfTheBlowOnlyWithinItsCoverage) {
  // A blocked blow costs 40 * (1 - 0.6) = 16. Seen from the origin, (3, 0, 4) points ahead by 4/5
  // = 0.8 and (5, 0, 1) by about 0.2, either side of the coverage of 0.5.
  const BlockCase cases[] = {
      {"a melee blow from ahead", {0, 0, 5}, true, true, 1, 40 * 0.4f},
      {"from ahead and aside, within the cover", {3, 0, 4}, true, true, 1, 40 * 0.4f},
      {"from the side, outside the cover", {5, 0, 1}, true, true, 1, 40},
      {"from behind", {0, 0, -5}, true, true, 1, 40},
      {"a shot, and the weapon blocks melee only", {0, 0, 5}, false, true, 1, 40},
      {"not raised", {0, 0, 5}, true, false, 1, 40},
      {"between two swings", {0, 0, 5}, true, true, 0.05f, 40},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadRange("", R"({"name": "Attacker"})");
    SceneObject& attacker = object("/Attacker");
    attacker.transform().setPosition(c.attackerAt);
    WeaponBehavior& blade = rifle();
    blade.zoomIsBlock = true;
    blade.blockDefenseAmt = 0.6f;
    blade.blockCoverage = 0.5f;
    blade.fireRate = 0.2f;
    // The last swing is dated back: 0.05 s is within the fire rate of 0.2 s, so the blade is still
    // swinging and cannot block, while 1 s is well past it.
    blade.shootStartTime = static_cast<float>(engine.time().time) - c.sinceShot;
    vitals().zoomed = c.aiming;
    vitals().ApplyDamage(40, &attacker.transform(), c.melee);
    EXPECT_NEAR(100 - vitals().hitPoints, c.damageTaken, 1e-4);
    const bool blocked = c.damageTaken < 40;
    EXPECT_EQ(playing(effects()).front(), blocked ? "block" : "pain_big");
    EXPECT_EQ(engine.find("PainFade") != nullptr, !blocked) << "no flash for a blocked blow";
    EXPECT_FALSE(vitals().blockState) << "the blow ends the block";
  }
}

TEST_F(PlayerVitalsTest, ABlowOnAWeaponWhoseHitsCancelTheBlockLowersIt) {
  loadRange("", R"({"name": "Attacker", "position": [0, 0, 3]})");
  rifle().zoomIsBlock = true;
  // A defence of 1 takes the whole blow, so only the lowered aim shows that it landed. With
  // zoomIsBlock the aim is the raised block.
  rifle().blockDefenseAmt = 1;
  rifle().hitCancelsBlock = true;
  vitals().zoomed = true;
  vitals().ApplyDamage(40, &object("/Attacker").transform(), true);
  EXPECT_EQ(vitals().hitPoints, 100);
  EXPECT_FALSE(vitals().zoomed);
}

TEST_F(PlayerVitalsTest, HealthComesBackOnlyAfterTheDelaySinceTheLastBlow) {
  loadRange(R"("regenerateHealth": true, "healthRegenDelay": 2, "healthRegenRate": 10,
               "maxRegenHealth": 80)");
  vitals().ApplyDamage(50);
  // 1.9 s is just short of the delay. After 3 s, one second of regeneration has added 10; five
  // more would give 110 without the ceiling of 80.
  runSeconds(1.9f);
  EXPECT_FLOAT_EQ(vitals().hitPoints, 50);
  runSeconds(1.1f);
  EXPECT_NEAR(vitals().hitPoints, 60, 0.5f);
  runSeconds(5);
  EXPECT_NEAR(vitals().hitPoints, 80, 0.2f) << "regeneration stops at its ceiling";
}

TEST_F(PlayerVitalsTest, AFullHungerMeterHurtsEveryIntervalUntilThePlayerDies) {
  loadRange(R"("usePlayerHunger": true, "hungerInterval": 0.1, "maxHungerPoints": 3,
               "starveInterval": 1, "starveDmgAmt": -40)");
  // The meter gains a point every 0.1 s, so it is at about 2 here and full at about 0.3 s. The
  // starving blows then fall near 1.3, 2.3 and 3.3 s, and the waits below end between them.
  runSeconds(0.25f);
  EXPECT_LT(vitals().hungerPoints, 3);
  EXPECT_EQ(vitals().hitPoints, 100);
  runSeconds(0.2f);
  EXPECT_EQ(vitals().hungerPoints, 3) << "the meter stops at its maximum";
  runSeconds(1.1f);
  EXPECT_EQ(vitals().hitPoints, 60);
  EXPECT_NE(engine.find("PainFade"), nullptr);
  EXPECT_EQ(vitals().timeLastDamaged, 0) << "hunger is no blow: regeneration is not held off";
  runSeconds(1);
  EXPECT_EQ(vitals().hitPoints, 20);
  EXPECT_FALSE(PlayerPref::IsGameOver);
  // The damage is a negative amount added to the health; 20 - 40 would be -20, but hunger stops at
  // 0.
  runSeconds(1);
  EXPECT_EQ(vitals().hitPoints, 0);
  EXPECT_TRUE(PlayerPref::IsGameOver);
}

struct PackedCase {
  const char* packed;
  float damageTaken;
  const char* logged;
};

TEST_F(PlayerVitalsTest, PackedDamageReadsItsThreeValuesOrIsRefusedWithOneLine) {
  // The parts are the damage, the attacker's path and whether the blow is melee. With a block of
  // half raised, the melee blow costs 10 and the shot the full 20. An unknown attacker still hurts
  // but is logged, whereas text that cannot be read takes nothing off.
  const PackedCase cases[] = {
      {"12.5", 12.5f, nullptr},
      {"20|/Attacker|true", 20 * 0.5f, nullptr},
      {"20|/Attacker|false", 20, nullptr},
      {"7||0", 7, nullptr},
      {"5|/Nobody", 5, "attacker \"/Nobody\", which is not there"},
      {"lots", 0, "packed damage \"lots\" is not"},
      {"5|/Attacker|maybe", 0, "packed damage \"5|/Attacker|maybe\" is not"},
      {"5|/Attacker|true|more", 0, "is not"},
      {"", 0, "is not"},
  };
  for (const PackedCase& c : cases) {
    SCOPED_TRACE(c.packed);
    loadRange("", R"({"name": "Attacker", "position": [0, 0, 3]})");
    rifle().zoomIsBlock = true;
    rifle().blockDefenseAmt = 0.5f;
    vitals().zoomed = true;
    // Begun after the range has loaded, so only lines from the packed call are counted.
    LogCapture log;
    EXPECT_EQ(engine.send(playerObject(), "ApplyDamagePacked", std::string(c.packed)), 1);
    EXPECT_NEAR(100 - vitals().hitPoints, c.damageTaken, 1e-4);
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
  }
}

TEST_F(PlayerVitalsTest, APlacedRigComesApartIntoTopLevelObjectsAtStart) {
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release);
    ASSERT_TRUE(engine.scenes().loadSceneText("rig", std::string(R"({"objects": [
      {"name": "Player Rig", "children": [
        {"name": "FPS Player", "components": [{"type": "FPSPlayer",
          "fields": {"releaseParentAtStart": )") + (release ? "true" : "false") +
                                                         R"(}}]},
        {"name": "PlayerBody"}]}]})"));
    engine.frame();
    // A path with a leading slash starts at the top level, so it finds the player only once it has
    // left the rig; the emptied rig must then be gone too.
    EXPECT_EQ(engine.find("/FPS Player") != nullptr, release);
    EXPECT_EQ(engine.find("/PlayerBody") != nullptr, release);
    EXPECT_EQ(engine.find("/Player Rig") == nullptr, release);
  }
}

}  // namespace
}  // namespace rl::test
