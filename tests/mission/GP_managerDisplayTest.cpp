/*
 * Checks what GP_manager does during a mission: the reset at its start, the clock, the health,
 * ammunition and balance displays, the scope, armour and pause. Each test starts a mission through
 * the fixture, changes the shared state in PlayerPref, the stored values or GP_manager::timer, and
 * then calls the manager or lets frames run. The results are read from the HUD texts and images
 * and from the same shared state. PlayerPref and the timer are static and outlive a scene, so
 * values left by one mission are still there when the next one starts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "mission/MissionFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace rl::test {
namespace {

using GP_managerStartTest = MissionFixture;

TEST_F(GP_managerStartTest, StartResetsTheMissionAndShowsTheStoredBalances) {
  prefs().setInt(StoredKeys::TotalDoller, 250);
  prefs().setInt(StoredKeys::TotalMedal, 7);
  prefs().setInt(StoredKeys::TotalGarnade, 3);
  // These values stand for leftovers of an earlier mission, which the start has to clear.
  PlayerPref::KillEnemy = 9;
  PlayerPref::IsGameOver = true;
  PlayerPref::ExtraTask_achivement = 4;
  GP_manager::timer = 80;
  startMission2(8);

  EXPECT_EQ(PlayerPref::KillEnemy, 0);
  EXPECT_FALSE(PlayerPref::IsGameOver);
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 0);
  EXPECT_EQ(PlayerPref::Fov, 15);
  EXPECT_EQ(PlayerPref::DefuseBombTime, 4);
  EXPECT_TRUE(PlayerPref::isExtraItemPick);
  EXPECT_EQ(PlayerPref::TotalExtraTask, 2);
  // The bound is not zero, so that frames already run by the mission's start may have moved the
  // clock a little.
  EXPECT_LT(GP_manager::timer, 0.1f);
  EXPECT_EQ(PlayerPref::TotalDoller, 250);
  EXPECT_EQ(text("TxtCash"), "250");
  EXPECT_EQ(text("TxtMedal"), "7");
  EXPECT_EQ(text("TxtKill"), "0/8");
  // Grenades and armour are padded to two digits, unlike cash and medals.
  EXPECT_EQ(text("TxtGarnade"), "03");
  EXPECT_EQ(text("TxtArmor"), "00");
  EXPECT_TRUE(shown("ArmorAds")) << "no armour owned: the armour offer is up";
  EXPECT_EQ(prefs().getInt(StoredKeys::enemiesInMission(2)), 8);
  // The manager starts before the player, whose start then asks for the crosshair.
  EXPECT_TRUE(shown("crossHair1"));
}

TEST_F(GP_managerStartTest, WithoutAPlayerTheManagerStaysInert) {
  PlayerPref::KillEnemy = 5;
  // The scene holds the manager alone, so its start finds no player and must leave the shared
  // record as it is.
  ASSERT_TRUE(engine.scenes().loadSceneText("bare", R"({"objects": [{"name": "GP_Manager",
    "components": [{"type": "GP_manager"}]}]})"));
  engine.runFrames(30);
  EXPECT_EQ(PlayerPref::KillEnemy, 5) << "the start stopped before the reset";
  EXPECT_EQ(GP_manager::timer, 0) << "the clock does not run";
}

TEST_F(GP_managerStartTest, ASceneMissingDisplayPartsSaysWhichOnceAndPlaysOnWithoutThem) {
  // A mission reduced to its player and one kill counter.
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText("sparse", R"({"objects": [
    {"name": "GP_Manager", "components": [{"type": "GP_manager", "fields": {
      "GPMain": {"TxtKill": "/GP_Manager/Kill"}}}],
     "children": [{"name": "Kill", "components": [{"type": "Text"}]}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
      {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
    {"name": "FPS Player", "components": [{"type": "FPSPlayer"}]}]})"));
  // Three required enemies make the counter below read 3/3 and let that kill decide the win.
  PlayerPref::TotalEnemy = 3;
  engine.runFrames(10);
  // The count is kept so that the end of the test can show that the later calls added no further
  // report.
  const int reports = log.count("the scene gives no");
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log.contains("GPMain.TxtTime")) << "the clock text is named";
  EXPECT_TRUE(log.contains("GPGameOver.GameOver")) << "the game-over panel is named";
  EXPECT_TRUE(log.contains("WeaponEffects on the player"));
  EXPECT_TRUE(log.contains("ExtraItemADs notices"));

  // Every operation goes as far as the scene lets it.
  auto& gp = *engine.find("/GP_Manager")->component<GP_manager>();
  gp.Zoom_in1();
  gp.Zoom_out();
  gp.usearmor();
  gp.Pause();
  gp.Resume();
  // The manager's KillEnemy() takes the number of kills from the record and does not raise it, so
  // the record is set first.
  PlayerPref::KillEnemy = 3;
  gp.KillEnemy();
  EXPECT_EQ(engine.find("/GP_Manager/Kill")->component<Text>()->text, "3/3");
  // These frames take the mission past the wait between the deciding kill and its end.
  engine.runFrames(180);
  EXPECT_TRUE(PlayerPref::IsGameOver) << "the mission is won without its panel";
  gp.GameOver();
  EXPECT_EQ(log.count("the scene gives no"), reports) << "said once, at the start";
}

// ---------------------------------------------------------------- the clock

struct ClockCase {
  // Seconds played so far, not seconds left, in a countdown as well.
  float timer;
  const char* shown;
  bool red;
};

class GP_managerClockTest : public MissionFixture {
 protected:
  /// The clock as drawn for a mission time, with time stopped so that it stays there.
  void showAt(float timer) {
    // At time scale 0 the frame adds nothing to the timer but still redraws the text.
    engine.time().timeScale = 0;
    GP_manager::timer = timer;
    engine.frame();
  }
  bool clockIsRed() {
    // Alpha is left out: the colour channels alone decide whether the clock counts as red.
    const Color& c = hud("TxtTime").component<Text>()->color;
    const Color& red = manager().redClockColor;
    return c.r == red.r && c.g == red.g && c.b == red.b;
  }
};

// The countdown lasts 240 s and rounds what is left up to whole seconds. At 0.5 s played, 239.5 s
// are left and read 4:00; at 229.9 s, 10.1 s are left and read 0:11, not yet red; at 230 s,
// exactly 10 s are left and the red begins.
TEST_F(GP_managerClockTest, CountdownShowsTheWholeSecondsLeftAndTurnsRedFromTenSeconds) {
  startMission2();
  // Ordered by mission time: the clock stays red once it has turned. A second that has
  // begun counts as left, so the clock reads 0:00 only once the time is up.
  for (const ClockCase& c :
       {ClockCase{0, "4:00", false}, ClockCase{0.5f, "4:00", false}, ClockCase{1, "3:59", false},
        ClockCase{60, "3:00", false}, ClockCase{60.3f, "3:00", false}, ClockCase{61, "2:59", false},
        ClockCase{229.9f, "0:11", false}, ClockCase{230, "0:10", true},
        ClockCase{239.6f, "0:01", true}}) {
    SCOPED_TRACE(c.timer);
    showAt(c.timer);
    EXPECT_EQ(text("TxtTime"), c.shown);
    EXPECT_EQ(clockIsRed(), c.red);
  }
  // A clock that rounded down would read 0:00 here and could take the player's life too early.
  EXPECT_GE(player().hitPoints, 1) << "0.4 s are still left";
}

TEST_F(GP_managerClockTest, AFourMinuteCountdownReadsFourMinutesAsItsFirstFrameIsDrawn) {
  // The scene is loaded directly, so that the very first frame can be checked before any other has
  // run.
  ASSERT_TRUE(engine.scenes().loadScene("Mission2"));
  engine.frame(1.0f / 60);
  EXPECT_EQ(text("TxtTime"), "4:00");
  // Together with the first frame this makes one second, which leaves 239 s.
  engine.runFrames(59);
  EXPECT_EQ(text("TxtTime"), "3:59");
}

TEST_F(GP_managerClockTest, TheMissionClockKeepsToGameTimeAtAnyFrameRate) {
  // A clock summed in single precision loses part of every frame's length once it reads
  // tens of seconds, the more the shorter the frames; it must not drift off game time.
  for (const float frame : {1.0f / 60, 1.0f / 144, 1.0f / 240}) {
    SCOPED_TRACE(1 / frame);
    startMission2();
    // The reference is summed in double precision and starts from wherever the mission's start has
    // left the timer.
    double played = GP_manager::timer;
    // 100 s take 6000 frames at 60 a second and 24000 at 240. Rounding matters because the
    // quotient of two floats can fall just short of the whole number.
    const int frames = static_cast<int>(std::lround(100 / frame));
    for (int i = 0; i < frames; ++i) {
      engine.frame(frame);
      played += frame;
    }
    EXPECT_NEAR(GP_manager::timer, played, 1e-4);
    // The seconds left must agree with the seconds played, or the display would drift even with an
    // exact timer.
    EXPECT_NEAR(manager().tempt, 240 - played, 1e-4);
  }
}

TEST_F(GP_managerClockTest, AMissionWithoutATimedTaskCountsUp) {
  startMission1();
  // Counting up drops the fraction, where the countdown rounds up: 59.7 s read 0:59. Minutes are
  // not padded and may pass nine, and the colour never turns to red.
  for (const ClockCase& c :
       {ClockCase{0, "0:00", false}, ClockCase{59.7f, "0:59", false}, ClockCase{60, "1:00", false},
        ClockCase{61, "1:01", false}, ClockCase{600.2f, "10:00", false}}) {
    SCOPED_TRACE(c.timer);
    showAt(c.timer);
    EXPECT_EQ(text("TxtTime"), c.shown);
    EXPECT_FALSE(clockIsRed());
  }
}

TEST_F(GP_managerClockTest, TheClockRunsOnScaledTimeAndStopsWhilePausedOrOver) {
  startMission1();
  // The player's bullet-time rule eases any other slow motion back to normal speed.
  player().allowBulletTime = false;
  GP_manager::timer = 0;
  engine.time().timeScale = 0.5f;
  // Two seconds at half speed are one second of game time.
  runSeconds(2);
  EXPECT_NEAR(GP_manager::timer, 1, 0.02f);

  engine.time().timeScale = 1;
  // Time runs at full speed here, so the pause flag and then the game-over flag must each hold the
  // clock on their own. The timer still reads 1 after both.
  PlayerPref::IsGamePause = true;
  runSeconds(1);
  PlayerPref::IsGamePause = false;
  PlayerPref::IsGameOver = true;
  runSeconds(1);
  EXPECT_NEAR(GP_manager::timer, 1, 0.02f);
}

TEST_F(GP_managerClockTest, TheCountdownRunningOutKillsThePlayerAndEndsTheMissionOnce) {
  startMission2();
  kill(3);
  // Half a second is left, so the 0.6 s below take the clock just past zero.
  GP_manager::timer = 239.5f;
  runSeconds(0.6f);
  EXPECT_LT(player().hitPoints, 1);
  EXPECT_TRUE(PlayerPref::IsGameOver);
  EXPECT_EQ(text("TxtTime"), "0:00");
  EXPECT_EQ(PlayerPref::Health, 0);
  EXPECT_FALSE(shown("GameOver")) << "the game-over panel follows a second later";

  runSeconds(1.1f);
  EXPECT_TRUE(shown("GameOver"));
  // The reward for a lost mission is two per kill plus 12, here 3 * 2 + 12 = 18.
  EXPECT_EQ(text("GameOver/Cash"), "+18");
  // The clock's end and the player's death both report the failure: it pays once.
  runSeconds(2);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 18);
  EXPECT_EQ(interstitialRequests(), 1);
  EXPECT_EQ(engine.time().timeScale, 0);
}

TEST_F(GP_managerClockTest, TheCountdownKillsThePlayerTheMissionStartedWithWhateverItIsCalled) {
  startMission2();
  FPSPlayer& sniper = player();
  // With the player renamed and another object taking the old name, a lookup by name would hit the
  // wrong object. The manager has to keep the player it found at the start.
  sniper.object().setName("Sniper");
  engine.createObject("FPS Player");  // a namesake without a player on it
  GP_manager::timer = 239.9f;
  runSeconds(0.2f);
  EXPECT_LT(sniper.hitPoints, 1);
  EXPECT_EQ(PlayerPref::Health, 0);
}

TEST_F(GP_managerClockTest, AnArmourSoaksTheCountdownsBlowButTheMissionIsLostAllTheSame) {
  prefs().setInt(StoredKeys::TotalArmor, 1);
  prefs().setInt(StoredKeys::UpgradeArmor, 1);
  startMission2();
  manager().usearmor();
  GP_manager::timer = 239.9f;
  // The clock runs out after 0.1 s and the panel follows a second later, which 1.5 s cover.
  runSeconds(1.5f);
  EXPECT_EQ(player().hitPoints, 100);
  EXPECT_TRUE(shown("GameOver"));
  runSeconds(1);
  // No enemy was killed, so the reward is the fixed 12 alone.
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), 12) << "paid once";
}

// ---------------------------------------------------------------- health and ammunition

struct HealthCase {
  float health;
  // The health as a whole number, with the fraction dropped and held between 0 and 100.
  int stored;
  // Whether the warning shows. It is judged on the rounded health and not on the stored number.
  bool low;
  float fill;
};

using GP_managerHudTest = MissionFixture;

TEST_F(GP_managerHudTest, HealthBarRoundsHalvesToEvenForTheLowHealthWarning) {
  startMission1();
  // 39.5 is stored as 39 but rounds to the even 40, so no warning shows; 38.5 rounds to 38 and
  // warns. -3 and 250 are held to 0 and 100, and the bar fills to a hundredth of the stored value.
  for (const HealthCase& c : {HealthCase{39.5f, 39, false, 0.39f},
                              HealthCase{38.5f, 38, true, 0.38f}, HealthCase{40, 40, false, 0.4f},
                              HealthCase{-3, 0, true, 0}, HealthCase{250, 100, false, 1}}) {
    SCOPED_TRACE(c.health);
    manager().Health(c.health);
    EXPECT_EQ(PlayerPref::Health, c.stored);
    EXPECT_EQ(shown("powerbar/bar_simple"), !c.low);
    EXPECT_EQ(shown("powerbar/bar_glow"), c.low);
    EXPECT_EQ(shown("healthanimation"), c.low);
    // The plain bar keeps its fill up to date even while the glowing one is shown in its place.
    EXPECT_NEAR(hud("powerbar/bar_simple").component<Image>()->fillAmount(), c.fill, 1e-5f);
  }
}

TEST_F(GP_managerHudTest, AmmunitionTextIsRedrawnWhenEitherCountChanged) {
  startMission1();
  Text& ammo = *hud("TxtAmmo").component<Text>();
  EXPECT_EQ(ammo.text,
            std::to_string(PlayerPref::BulletLeft) + "/" + std::to_string(PlayerPref::Ammo))
      << "the weapon in hand has drawn its counts from the first frame";
  PlayerPref::BulletLeft = 5;
  PlayerPref::Ammo = 20;
  manager().Ammo();
  EXPECT_EQ(ammo.text, "5/20");

  // A text the manager would never write shows whether the next call redraws at all.
  ammo.text = "untouched";
  manager().Ammo();
  EXPECT_EQ(ammo.text, "untouched") << "nothing changed";

  PlayerPref::Ammo = 14;
  manager().Ammo();
  EXPECT_EQ(ammo.text, "5/14") << "a pick-up fills the reserve alone";

  PlayerPref::BulletLeft = 4;
  manager().Ammo();
  EXPECT_EQ(ammo.text, "4/14");

  // The reserve comes first in the arguments but last in the text, and it goes to a text of its
  // own.
  manager().Amo(30, 7);
  EXPECT_EQ(text("TxtBulletLeft"), "7/30");
}

TEST_F(GP_managerHudTest, ResetRedrawsTheBalancesFromTheRecord) {
  startMission1();
  // The balances are changed in the record and not in the store, so the texts show which of the
  // two Reset() reads.
  PlayerPref::TotalDoller = 1234;
  PlayerPref::TotalMedal = 5;
  PlayerPref::TotalGrenade = 12;
  PlayerPref::TotalArmor = 1;
  manager().Reset();
  EXPECT_EQ(text("TxtCash"), "1234");
  EXPECT_EQ(text("TxtMedal"), "5");
  EXPECT_EQ(text("TxtGarnade"), "12");
  EXPECT_EQ(text("TxtArmor"), "01");
}

TEST_F(GP_managerHudTest, CrosshairShowsHidesAndTakesTheAimColour) {
  startMission1();
  manager().CrossHairShow();
  EXPECT_TRUE(shown("crossHair1"));
  manager().CrossHairColer_red();
  // The green channel tells the two colours apart: it is 0 in red and 1 in white.
  EXPECT_EQ(hud("crossHair1").component<Image>()->color.g, 0);
  manager().CrossHairColer_white();
  EXPECT_EQ(hud("crossHair1").component<Image>()->color.g, 1);
  manager().CrossHairHide();
  EXPECT_FALSE(shown("crossHair1"));
}

// ---------------------------------------------------------------- scope

TEST_F(GP_managerHudTest, TheScopeHidesTheControlsAndMovesTheGunOffTheWeaponCamera) {
  startMission1();
  SceneObject& gun = object("/Main Camera/Weapons/Bob/Pivot/Aim/Sniper");
  // The scope moves whatever object the record names as the current gun, together with its
  // children.
  PlayerPref::CurrentGun = &gun;
  manager().Zoom_in1();
  EXPECT_TRUE(PlayerPref::IsZoom);
  EXPECT_EQ(PlayerPref::Fov, 25);
  EXPECT_FALSE(shown("FPSMenu/MoveInput"));
  EXPECT_FALSE(shown("FPSMenu/Jump"));
  EXPECT_FALSE(hud("crossCentre").component<Image>()->enabled());
  EXPECT_EQ(gun.layer(), 8) << "the gun changes layer a quarter second later";
  EXPECT_FALSE(shown("Zoomimage"));

  runSeconds(0.3f);
  EXPECT_EQ(gun.layer(), 22);
  EXPECT_EQ(object("/Main Camera/Weapons/Bob/Pivot/Aim/Sniper/Hold/GunSniper/MuzzleFlash").layer(),
            22)
      << "inactive parts too";
  EXPECT_TRUE(shown("Zoomimage"));

  // A value other than 90 is set first, so that the check below proves that zooming out wrote it.
  object("/Main Camera/Weapon Camera").component<Camera>()->fieldOfView = 40;
  manager().Zoom_out();
  // The manager opens the weapon camera wide; from the next frame on the aiming view keeps
  // it trailing the main camera.
  EXPECT_EQ(object("/Main Camera/Weapon Camera").component<Camera>()->fieldOfView, 90);
  engine.frame();
  EXPECT_FALSE(PlayerPref::IsZoom);
  EXPECT_FALSE(shown("Zoomimage"));
  EXPECT_TRUE(shown("FPSMenu/MoveInput"));
  EXPECT_TRUE(hud("crossCentre").component<Image>()->enabled());
  EXPECT_EQ(gun.layer(), 8);
}

TEST_F(GP_managerHudTest, TheZoomSliderSetsTheZoomAndClearsTheEndAndPauseFlags) {
  startMission1();
  PlayerPref::IsGameOver = true;
  PlayerPref::IsGamePause = true;
  // Setting the slider reaches the manager through its change listener, and the fraction of 33.7
  // is dropped.
  hud("ZoomSlider").component<Slider>()->setValue(33.7f);
  EXPECT_EQ(PlayerPref::Fov, 33);
  EXPECT_FALSE(PlayerPref::IsGameOver);
  EXPECT_FALSE(PlayerPref::IsGamePause);
}

TEST_F(GP_managerHudTest, AZoomValuePastTheWholeNumbersLeavesTheZoomAsItWasAndSaysSo) {
  startMission1();
  // This sets a known zoom of 33 that the refused values below must leave in place.
  hud("ZoomSlider").component<Slider>()->setValue(33.7f);
  // Neither the two huge values nor a NaN fits an int, and converting such a float is undefined in
  // C++, so the manager has to turn them away before the conversion.
  for (float value : {1e30f, -1e10f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    LogCapture log;
    manager().ValueChangeCheck(value);
    EXPECT_EQ(PlayerPref::Fov, 33);
    EXPECT_EQ(log.count("zoom value"), 1);
  }
}

// ---------------------------------------------------------------- grenades and armour

TEST_F(GP_managerHudTest, AGrenadeComesOffTheStoredCountAndNeverBelowZero) {
  startMission1();
  // Nothing is in stock yet, so this use must leave the stored count at 0 and not take it to -1.
  manager().usegarnade();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 0);

  prefs().setInt(StoredKeys::TotalGarnade, 3);  // bought through an offer meanwhile
  manager().usegarnade();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 2);
  EXPECT_EQ(PlayerPref::TotalGrenade, 2);
  // The use itself writes the bare number; the padded form comes back with the next frame's
  // redraw.
  EXPECT_EQ(text("TxtGarnade"), "2");
  engine.frame();
  EXPECT_EQ(text("TxtGarnade"), "02");
}

TEST_F(GP_managerHudTest, UsingArmourWithNoneLeftOrOneAlreadyOnChangesNothing) {
  startMission1();
  manager().usearmor();
  EXPECT_FALSE(PlayerPref::IsPickArmor);
  EXPECT_FALSE(shown("GlowArmor"));

  // The store is raised while the mission runs, and using armour takes from that stored count.
  prefs().setInt(StoredKeys::TotalArmor, 2);
  manager().usearmor();
  EXPECT_TRUE(PlayerPref::IsPickArmor);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalArmor), 1);
  EXPECT_EQ(text("TxtArmor"), "01");
  EXPECT_TRUE(shown("GlowArmor"));
  EXPECT_EQ(hud("ImgArmor").component<Image>()->fillAmount(), 1);
  EXPECT_TRUE(slidIn("armorEquiped"));

  manager().usearmor();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalArmor), 1) << "one armour at a time";
}

TEST_F(GP_managerHudTest, ArmourProtectsFromTheFirstHitForFiveSecondsPerUpgradeLevel) {
  prefs().setInt(StoredKeys::TotalArmor, 1);
  // Level 2 gives 10 s of protection, counted from the first hit and not from putting the armour
  // on.
  prefs().setInt(StoredKeys::UpgradeArmor, 2);
  startMission1();
  manager().usearmor();
  player().ApplyDamage(60);
  EXPECT_EQ(player().hitPoints, 100) << "the first hit starts the armour";
  EXPECT_TRUE(PlayerPref::IsStartArmor);

  runSeconds(5);
  EXPECT_NEAR(hud("ImgArmor").component<Image>()->fillAmount(), 0.5f, 0.05f);
  // A second hit at half time is soaked up too but does not extend the period, which still ends 10
  // s after the first hit.
  player().ApplyDamage(60);
  EXPECT_EQ(player().hitPoints, 100);

  runSeconds(5.2f);
  EXPECT_FALSE(PlayerPref::IsPickArmor);
  EXPECT_FALSE(PlayerPref::IsStartArmor);
  EXPECT_FALSE(shown("GlowArmor"));
  EXPECT_TRUE(shown("ArmorAds")) << "the last armour is used up";
  player().ApplyDamage(60);
  // With the armour gone the full 60 come off the 100 hit points.
  EXPECT_EQ(player().hitPoints, 40);

  prefs().setInt(StoredKeys::TotalArmor, 1);  // granted while the record still says 0
  manager().armorend();
  EXPECT_FALSE(shown("ArmorAds")) << "the offer asks the store";
}

TEST_F(GP_managerHudTest, GrantingArmourWhileOneProtectsClearsTheFlagsButTheBarRunsOn) {
  prefs().setInt(StoredKeys::TotalArmor, 1);
  prefs().setInt(StoredKeys::UpgradeArmor, 1);
  startMission1();
  manager().usearmor();
  player().ApplyDamage(10);
  runSeconds(1);

  // The call adds one armour to the store, which using the first had brought down to 0, and it
  // clears both armour flags without stopping the bar.
  manager().jsjsjsjsjsjjsjsjsjs();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalArmor), 1);
  EXPECT_FALSE(PlayerPref::IsPickArmor);
  EXPECT_FALSE(PlayerPref::IsStartArmor);
  EXPECT_FALSE(shown("ArmorAds"));
  EXPECT_TRUE(shown("GlowArmor"));
  runSeconds(2);
  // Level 1 lasts 5 s. After 1 + 2 = 3 s two fifths are left, and the 2.2 s below go past the end.
  EXPECT_NEAR(hud("ImgArmor").component<Image>()->fillAmount(), 0.4f, 0.05f);
  runSeconds(2.2f);
  EXPECT_FALSE(shown("GlowArmor")) << "the period ends as it would have";
}

// ---------------------------------------------------------------- pause

TEST_F(GP_managerHudTest, PauseStopsTimeAndSoundAndShowsAHintResumeBringsThemBack) {
  startMission1();
  AudioSource& music = *object("/GP_Manager/Music").component<AudioSource>();
  music.Play();
  ASSERT_TRUE(hud("Menu/BtnPause").component<Button>()->press());
  EXPECT_TRUE(shown("Pause")) << "the pause button also opens the panel";
  EXPECT_TRUE(PlayerPref::IsGamePause);
  EXPECT_EQ(engine.time().timeScale, 0);
  EXPECT_EQ(engine.service<Audio>()->masterVolume(), 0);
  EXPECT_TRUE(music.isPaused());
  EXPECT_EQ(interstitialRequests(), 1);
  const std::string hint = text("Pause/Hint");
  // The hint is picked from a set, so any of its three texts is accepted.
  EXPECT_TRUE(hint == "A head shot kills with one bullet" ||
              hint == "Hold aim to look through the sniper scope" ||
              hint == "Armour starts protecting you at the first hit")
      << hint;

  // The setting is switched off during the pause to show that resuming does not consult it for
  // music that was already playing.
  prefs().setInt(StoredKeys::Music, 0);
  ASSERT_TRUE(hud("Pause/BtnResume").component<Button>()->press());
  EXPECT_FALSE(shown("Pause"));
  EXPECT_FALSE(PlayerPref::IsGamePause);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_EQ(engine.service<Audio>()->masterVolume(), 1);
  EXPECT_TRUE(music.isPlaying()) << "music off in the settings: the paused music goes on";
}

class GP_managerAndroidTest : public MissionFixture {
 protected:
  // The platform name given to the fixture decides whether the manager listens to the back key,
  // which arrives as Escape.
  GP_managerAndroidTest() : MissionFixture("android") {}
};

TEST_F(GP_managerAndroidTest, TheBackKeyOpensThePausePanelAndStopsTime) {
  startMission1();
  engine.service<Input>()->tapKey(Key::Escape);
  engine.frame();
  EXPECT_TRUE(shown("Pause"));
  EXPECT_EQ(engine.time().timeScale, 0);
  // The panel and the stopped time come without the pause flag, so code that tests the flag does
  // not see this pause.
  EXPECT_FALSE(PlayerPref::IsGamePause) << "the back key is not the pause button";
}

TEST_F(GP_managerHudTest, TheBackKeyDoesNothingOnTheDesktop) {
  startMission1();
  // The same key press as on Android must leave the panel and the time scale alone here.
  engine.service<Input>()->tapKey(Key::Escape);
  engine.frame();
  EXPECT_FALSE(shown("Pause"));
  EXPECT_EQ(engine.time().timeScale, 1);
}

}  // namespace
}  // namespace rl::test
