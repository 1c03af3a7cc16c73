/*
 * Works the player's controls on the range, and once in the first mission, and checks what aiming,
 * bullet time, pausing and hits do to the player's state, the clock, the sounds and the screen. A
 * control is mostly set for a frame through frameWith or press, and more frames run where a result
 * takes time to appear. Bullet time and pause both act on the engine's time scale, so their tests
 * read the clock as well as the player's own flags.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "player/PlayerFixture.h"
#include "player/PlayerWeapons.h"

namespace rl::test {
namespace {

using FPSPlayerControlsTest = PlayerFixture;

// ---------------------------------------------------------------- aiming

struct ZoomCase {
  const char* what;
  ZoomType mode;
  float holdSeconds;
  bool aimingWhileHeld;
  bool aimingAfterRelease;
};

TEST_F(FPSPlayerControlsTest, TheZoomControlAimsByTapOrByHoldAsTheAimingModeSays) {
  // In the mode for both, the length of the press decides: 0.2 s counts as a tap and leaves the
  // aim on, 0.6 s counts as a hold and ends it on release. In the other two rows the mode decides,
  // not the length.
  const ZoomCase cases[] = {
      {"both: a tap aims", ZoomType::both, 0.2f, true, true},
      {"both: a hold aims until let go", ZoomType::both, 0.6f, true, false},
      {"hold: aims while held", ZoomType::hold, 0.2f, true, false},
      {"toggle: a long press still toggles", ZoomType::toggle, 2, true, true},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadRange();
    sights().zoomMode = c.mode;
    frameWith(&InputControl::zoomHold, true);
    runSeconds(c.holdSeconds);
    EXPECT_EQ(vitals().zoomed, c.aimingWhileHeld);
    frameWith(&InputControl::zoomHold, false);
    EXPECT_EQ(vitals().zoomed, c.aimingAfterRelease);
  }
}

TEST_F(FPSPlayerControlsTest, ASecondTapEndsTheAimAndAGunThatCannotAimNeverDoes) {
  loadRange();
  frameWith(&InputControl::zoomHold, true);
  frameWith(&InputControl::zoomHold, false);
  ASSERT_TRUE(vitals().zoomed);
  frameWith(&InputControl::zoomHold, true);
  frameWith(&InputControl::zoomHold, false);
  EXPECT_FALSE(vitals().zoomed);

  rifle().canZoom = false;
  frameWith(&InputControl::zoomHold, true);
  EXPECT_FALSE(vitals().zoomed);
  // The control is let go before canZoom comes back, so the next press is a new one and only the
  // reload can refuse it.
  frameWith(&InputControl::zoomHold, false);
  rifle().canZoom = true;
  sights().reloading = true;
  frameWith(&InputControl::zoomHold, true);
  EXPECT_FALSE(vitals().zoomed) << "no aim during a reload";
}

TEST_F(FPSPlayerControlsTest, MovingWhileProneEndsTheAim) {
  loadRange();
  frameWith(&InputControl::zoomHold, true);
  frameWith(&InputControl::zoomHold, false);
  ASSERT_TRUE(vitals().zoomed);
  walker().prone = true;
  walker().moving = true;
  engine.frame();
  EXPECT_FALSE(vitals().zoomed);
}

// The "Sniper" opens the mission's scope view and closes it again.
TEST_F(FPSPlayerControlsTest, AimingTheSniperOpensAndClosesTheMissionsScope) {
  startMission1();
  SceneObject& weapons = object("/Main Camera/Weapons");
  SceneObject& sniper = object("/Main Camera/Weapons/Bob/Pivot/Aim/Sniper");
  sniper.setActive(true);
  weapons.component<PlayerWeapons>()->currentWeapon = 2;
  // The test holds the zoom control itself: the player's own control state stops reading.
  InputControl& zoom = *object("/FPS Player").component<InputControl>();
  zoom.setEnabled(false);
  PlayerPref::CurrentWeaponName = "Sniper";
  PlayerPref::CurrentGun = &sniper;

  zoom.zoomHold = true;
  engine.frame();
  EXPECT_TRUE(player().zoomed);
  EXPECT_TRUE(PlayerPref::IsZoom);
  EXPECT_FALSE(hud("crossCentre").component<Image>()->enabled());
  zoom.zoomHold = false;
  // The crosshair is gone in the frame of the press, while the scope picture is given 0.3 s to
  // appear; on closing, both must change back within two frames.
  runSeconds(0.3f);
  EXPECT_TRUE(shown("Zoomimage"));

  zoom.zoomHold = true;
  engine.frame();
  zoom.zoomHold = false;
  engine.frame();
  EXPECT_FALSE(player().zoomed);
  EXPECT_FALSE(PlayerPref::IsZoom);
  EXPECT_FALSE(shown("Zoomimage"));
  EXPECT_TRUE(hud("crossCentre").component<Image>()->enabled());

  // Only the name changes and CurrentGun still points at the Sniper, so the scope depends on the
  // name alone.
  PlayerPref::CurrentWeaponName = "Rifle";
  zoom.zoomHold = true;
  engine.frame();
  EXPECT_TRUE(player().zoomed);
  EXPECT_FALSE(PlayerPref::IsZoom) << "only the Sniper has a scope";
}

// ---------------------------------------------------------------- bullet time

TEST_F(FPSPlayerControlsTest, BulletTimeEasesTheClockDownAndBackAndThePhysicsStepFollows) {
  loadRange();
  // Read before the clock slows, as the step is scaled along with it and must come back to this
  // value.
  const float baseStep = engine.time().fixedDeltaTime;
  press(&InputControl::bulletTimePress);
  EXPECT_TRUE(vitals().bulletTimeActive);
  EXPECT_EQ(walker().moveSpeedMult, 2);
  EXPECT_EQ(playing(effects()), std::vector<std::string>{"bt_in"});
  engine.frame();
  const float easing = engine.time().timeScale;
  EXPECT_LT(easing, 1);
  EXPECT_GT(easing, 0.35f) << "eased, not switched";
  runSeconds(1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.35f);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, baseStep * 0.35f);
  for (const AudioSource* source : {&effects(), &hitMarkerSound()}) {
    EXPECT_FLOAT_EQ(source->pitch, 0.35f) << "sounds slow down with the clock";
  }

  press(&InputControl::bulletTimePress);
  EXPECT_FALSE(vitals().bulletTimeActive);
  EXPECT_EQ(walker().moveSpeedMult, 1);
  EXPECT_EQ(playing(effects()).back(), "bt_out");
  runSeconds(1);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, baseStep);
}

TEST_F(FPSPlayerControlsTest, TimedBulletTimeEndsAfterItsDurationOfGameTime) {
  loadRange();
  const double start = engine.time().time;
  vitals().ActivateBulletTime(1.5f);
  // Were 0.2 s to replace 1.5 s, the loop below would find bullet time over long before 1.35 s.
  // Stopping at 1.35 and looking again at 1.65 leaves room for whole frames either side of the
  // end.
  vitals().ActivateBulletTime(0.2f);  // already on: the first duration holds
  while (engine.time().time < start + 1.35) {
    engine.frame();
    ASSERT_TRUE(vitals().bulletTimeActive) << "at " << engine.time().time - start;
  }
  while (engine.time().time < start + 1.65) {
    engine.frame();
  }
  EXPECT_FALSE(vitals().bulletTimeActive);
  EXPECT_LT(engine.time().timeScale, 1) << "and the clock eases back";
}

TEST_F(FPSPlayerControlsTest, ThePauseControlStopsTimeAndResumesAtTheSpeedItHad) {
  loadRange(R"("allowBulletTime": false)");
  // A speed other than 1 shows that resuming restores the earlier speed rather than the normal
  // one. Bullet time is off because it eases the clock by itself.
  engine.time().timeScale = 0.5f;
  press(&InputControl::pausePress);
  EXPECT_TRUE(vitals().paused);
  EXPECT_EQ(engine.time().timeScale, 0);
  press(&InputControl::pausePress);
  EXPECT_FALSE(vitals().paused);
  EXPECT_EQ(engine.time().timeScale, 0.5f);
}

// ---------------------------------------------------------------- hit marker

TEST_F(FPSPlayerControlsTest, AHitByAGunShowsTheMarkerForAMomentWithItsSound) {
  loadRange();
  SceneObject& marker = vitals().hitMarkerImage->object();
  EXPECT_FALSE(marker.activeSelf());
  vitals().UpdateHitTime();
  engine.frame();
  EXPECT_TRUE(marker.activeSelf());
  // The marker plays on its own source, so the player's effects must stay silent.
  EXPECT_EQ(playing(hitMarkerSound()), std::vector<std::string>{"hit_marker"});
  EXPECT_TRUE(playing(effects()).empty());
  runSeconds(0.35f);
  EXPECT_FALSE(marker.activeSelf());

  // The first marker has gone by now, so an active one here could only come from the melee hit.
  rifle().melee = true;
  vitals().UpdateHitTime();
  engine.frame();
  EXPECT_FALSE(marker.activeSelf()) << "no marker for a melee weapon";
}

}  // namespace
}  // namespace rl::test
