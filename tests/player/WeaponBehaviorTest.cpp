/*
 * Loads a small range around one weapon, works the fire and reload controls, and checks the
 * rounds, the rays cast, the view, the sounds and the mission's display. Each loadRange call takes
 * the weapon's fields as JSON members and starts a new level, so start-up work such as clamping
 * and upgrades runs again for each row. Stored upgrade levels and the static PlayerPref values are
 * not part of those fields, so tests write them separately, and what is read at start-up must be
 * stored before the load. Timed checks sit just before and just after the moment a step should
 * end.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "player/WeaponFixture.h"

namespace rl::test {
namespace {

using WeaponBehaviorTest = WeaponFixture;

// The shop's upgrade level raises damage, force and range once, when the weapon starts: a
// gun's level 1 keeps the scene values and each level adds a tenth; the grenade counts
// from level 0.
TEST_F(WeaponBehaviorTest, TheShopsUpgradeLevelRaisesDamageForceAndRange) {
  struct Case {
    const char* what;
    bool grenade;
    int weaponNumber;
    // The level is stored under a key taken from the weapon number, so the gun rows use different
    // numbers to keep one row's level out of another.
    int level;  // -1: never bought
    int damage, force;
    float range;
    int wantDamage, wantForce;
    float wantRange;
  };
  // A gun's factor is 0.9 plus a tenth per level: level 3 gives 1.2, so 35 becomes 42. With
  // nothing stored the level counts as 0, and 35 * 0.9 = 31.5 is cut to 31. The range is cut as
  // well: 85 * 1.1 = 93.5 becomes 93. A grenade's factor starts at 1, so its level 2 also gives
  // 1.2.
  const Case cases[] = {
      {"level 1 keeps the scene values", false, 3, 1, 35, 200, 100, 35, 200, 100},
      {"level 3 adds two tenths", false, 4, 3, 35, 200, 100, 42, 240, 120},
      {"a level never bought gives nine tenths", false, 5, -1, 35, 200, 100, 31, 180, 90},
      {"the range's whole part", false, 6, 2, 10, 200, 85, 11, 220, 93},
      {"a grenade at level 0 keeps its values", true, 1, 0, 35, 200, 100, 35, 200, 100},
      {"a grenade at level 2", true, 1, 2, 35, 200, 100, 42, 240, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.level >= 0) {
      // Guns are keyed from weapon number minus 2, so number 3 reads upgrade key 1. Grenades share
      // one key whatever their number.
      prefs().setInt(
          c.grenade ? StoredKeys::UpgradeGrenade : StoredKeys::upgrade(c.weaponNumber - 2),
          c.level);
    }
    loadRange("\"IsGarnade\": " + std::string(c.grenade ? "true" : "false") + ", \"damage\": " +
                  std::to_string(c.damage) + ", \"force\": " + std::to_string(c.force) +
                  ", \"range\": " + std::to_string(c.range) + ", \"bulletsLeft\": 30",
              "", false, c.weaponNumber);
    EXPECT_EQ(gun().weaponNumber, c.weaponNumber) << "the inventory numbers it by its slot";
    EXPECT_EQ(gun().damage, c.wantDamage);
    EXPECT_EQ(gun().force, c.wantForce);
    EXPECT_EQ(gun().range, c.wantRange);
  }
}

TEST_F(WeaponBehaviorTest, StartUpClampsTheCountsAndDerivesTheShotValues) {
  // Each count starts above its limit, so a missing clamp shows: 45 rounds in a magazine of 30,
  // and 2000 in a reserve that holds 300.
  loadRange(R"("bulletsLeft": 45, "bulletsPerClip": 30, "ammo": 2000,
                            "maxAmmo": 300, "bulletsToReload": 50, "semiAuto": true,
                            "silentShots": true, "shotSpread": 0.04)");
  EXPECT_EQ(gun().bulletsLeft, 30);
  EXPECT_EQ(gun().ammo, 300);
  // A reload step can't load more than the magazine holds, so 50 comes down to 30.
  EXPECT_EQ(gun().bulletsToReload, 30);
  EXPECT_EQ(gun().muzzleFlashReduction, 3.5f) << "single shots";
  EXPECT_EQ(gun().liquidMask, 1) << "the bullet mask without water";
  EXPECT_FLOAT_EQ(gun().shotSpreadAmt, 0.04f);
  EXPECT_TRUE(gun().initialSilentShots);
}

// Rounds fired while the fire control is held, by firing mode. The shot clock keeps an
// automatic gun to its rate whatever the frame rate: the first shot at once, then one per
// fireRate.
TEST_F(WeaponBehaviorTest, EachFiringModeFiresItsShotsWhileTheTriggerIsHeld) {
  struct Case {
    const char* what;
    const char* fields;
    int presses;
    int framesHeld;
    int shots;
  };
  // Sixty frames are one second. An automatic gun at 0.1 s fires at 0.0, 0.1 and so on up to 1.0,
  // which makes 11 shots. A burst counts its own three shots, whether fire is held for the whole
  // second or for a single frame.
  const Case cases[] = {
      {"automatic for a second", R"("fireRate": 0.1)", 1, 60, 11},
      {"automatic, a short touch", R"("fireRate": 0.1)", 1, 2, 1},
      {"semi-automatic held", R"("fireRate": 0.1, "semiAuto": true)", 1, 60, 1},
      {"semi-automatic, three presses", R"("fireRate": 0.1, "semiAuto": true)", 3, 10, 3},
      {"a burst held", R"("fireRate": 0.1, "burstFire": true, "burstShots": 3)", 1, 60, 3},
      {"a burst tapped runs on", R"("fireRate": 0.1, "burstFire": true, "burstShots": 3)", 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadRange(std::string(c.fields) + R"(, "bulletsPerClip": 100,
                                                   "bulletsLeft": 100, "ammo": 500)");
    for (int i = 0; i < c.presses; ++i) {
      holdFire(c.framesHeld);
      // The pause with fire let go separates the presses and gives a tapped burst time to finish;
      // its two remaining shots need about 0.2 s.
      runSeconds(0.5f);
    }
    // Shots are counted by what is missing from the magazine, which only works if no reload
    // refills it. The untouched reserve of 500 confirms that none ran.
    EXPECT_EQ(100 - gun().bulletsLeft, c.shots);
    EXPECT_EQ(gun().ammo, 500);
  }
}

// Each pellet casts its own ray; a hit on water is cast again below the surface.
TEST_F(WeaponBehaviorTest, EachPelletCastsARayAndWaterIsShotThrough) {
  struct Case {
    const char* what;
    int pellets;
    bool water;
    // Through water each pellet counts twice, once on the surface and once below it, so eight
    // pellets give 16.
    int hits;
  };
  const Case cases[] = {
      {"a rifle bullet", 1, false, 1},
      {"a shotgun's eight pellets", 8, false, 8},
      {"a bullet through a pool", 1, true, 2},
      {"pellets through a pool", 8, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pool is a trigger box from z = 4 to z = 6, wide and high enough that spread pellets
    // still cross it.
    const std::string pool = R"({"name": "Pool", "tag": "Water", "layer": 18,
        "position": [0, 1.5, 5], "components": [
          {"type": "BoxCollider", "fields": {"size": [40, 40, 2], "isTrigger": true}}]})";
    loadRange(R"("bulletsLeft": 6, "bulletsPerClip": 6, "shotSpread": 0.05,
                               "projectileCount": )" +
                  std::to_string(c.pellets),
              c.water ? pool : "");
    holdFire(1);
    EXPECT_EQ(gun().bulletsLeft, 5) << "one cartridge per shot";
    EXPECT_EQ(gun().shotRayHits(), c.hits);
  }
}

// The shot leaves along the aim, then the kick throws the view up; the rig eases it back.
TEST_F(WeaponBehaviorTest, TheKickFollowsTheShotAndTheViewEasesBack) {
  // With no spread the pellet has to follow the aim exactly, so any difference would come from the
  // kick being applied too early.
  loadRange(R"("bulletsLeft": 6, "bulletsPerClip": 6, "shotSpread": 0, "kickUp": 8)");
  const Transform& view = object("/Main Camera").transform();
  // A copy, because the view is a reference to the live camera transform and turns with the kick.
  const Vec3 aimed = view.forward();
  holdFire(1);
  EXPECT_EQ(gun().shotRayHits(), 1);
  // The shot direction is divided by its length because the aim it is compared with has unit
  // length.
  EXPECT_NEAR(gun().direction.y / glm::length(gun().direction), aimed.y, 1e-4f)
      << "the pellet flew where the view looked before the kick";
  EXPECT_GT(view.forward().y, aimed.y + 0.02f) << "the view is thrown up";
  runSeconds(1.5f);
  EXPECT_NEAR(view.forward().y, aimed.y, 0.005f) << "and comes back";
}

TEST_F(WeaponBehaviorTest, AWholeMagazineReloadTakesWhatTheReserveHas) {
  struct Case {
    int reserve;
    int magazine;
    int reserveAfter;
  };
  // The magazine has room for 20 more rounds. A reserve of 5 gives 15 and leaves nothing, 50 fills
  // it and leaves 30, and exactly 20 fills it and leaves nothing.
  for (const Case c : {Case{5, 15, 0}, Case{50, 30, 30}, Case{20, 30, 0}}) {
    SCOPED_TRACE(c.reserve);
    loadRange(R"("bulletsLeft": 10, "bulletsPerClip": 30, "bulletsToReload": 30,
                               "reloadTime": 1, "ammo": )" +
              std::to_string(c.reserve));
    press(&InputControl::reloadPress);
    EXPECT_TRUE(gun().reloadRunning());
    EXPECT_TRUE(sights().reloading);
    EXPECT_EQ(playing("reload_mag_in"), 1);
    // At 0.9 s of a one-second reload the count must still be the old one; the next 0.2 s carry it
    // past the end.
    runSeconds(0.9f);
    EXPECT_EQ(gun().bulletsLeft, 10) << "the magazine goes in at the end";
    runSeconds(0.2f);
    EXPECT_EQ(gun().bulletsLeft, c.magazine);
    EXPECT_EQ(gun().ammo, c.reserveAfter);
    EXPECT_FALSE(gun().reloadRunning());
    EXPECT_FALSE(sights().reloading);
  }
}

TEST_F(WeaponBehaviorTest, AnEmptyReserveMakesReloadANoOpAndAnEmptyMagazineReloadsByItself) {
  // The magazine has room here, so the empty reserve is what stops the reload.
  loadRange(R"("bulletsLeft": 10, "ammo": 0)");
  press(&InputControl::reloadPress);
  EXPECT_FALSE(gun().reloadRunning());

  // The last of the rounds is fired without a press on reload. A full magazine then takes 30 of
  // the 40 in reserve and leaves 10.
  loadRange(R"("bulletsLeft": 1, "ammo": 40, "reloadTime": 1)");
  holdFire(1);
  runSeconds(0.2f);
  EXPECT_TRUE(gun().reloadRunning()) << "the last round fired";
  runSeconds(1);
  EXPECT_EQ(gun().bulletsLeft, 30);
  EXPECT_EQ(gun().ammo, 10);
}

// A shotgun loads one shell per step; fire held once the magazine holds two shells and a
// step has ended interrupts the reload with a shot.
TEST_F(WeaponBehaviorTest, AShellByShellReloadLoadsStepByStepUntilFireInterruptsIt) {
  loadRange(R"("bulletsLeft": 0, "bulletsPerClip": 6, "bulletsToReload": 1,
                             "ammo": 3, "reloadTime": 0.5, "reloadLastTime": 0.5,
                             "fireRate": 0.3)");
  // The empty magazine started the reload when the level settled.
  ASSERT_TRUE(gun().reloadRunning());
  // The reload began while the level was loading, so how many shells are already in is not fixed;
  // at least the first one is.
  const int first = gun().bulletsLeft;
  EXPECT_GE(first, 1);
  // Long enough for the remaining half-second steps. The magazine could take six shells, so it is
  // the reserve of three that ends the reload.
  runSeconds(2);
  EXPECT_EQ(gun().bulletsLeft, 3) << "the reserve ran out after three shells";
  EXPECT_EQ(gun().ammo, 0);
  EXPECT_FALSE(gun().reloadRunning());
  EXPECT_FALSE(sights().reloading);

  loadRange(R"("bulletsLeft": 1, "bulletsPerClip": 6, "bulletsToReload": 1,
                             "ammo": 20, "reloadTime": 0.5, "fireRate": 0.3)");
  press(&InputControl::reloadPress);
  ASSERT_TRUE(gun().reloadRunning());
  EXPECT_EQ(gun().bulletsLeft, 2) << "the first shell goes in at once";
  // The control is set directly, not through holdFire, so that the count can be read in the middle
  // of the step.
  controls().fireHold = true;
  engine.frame();
  EXPECT_EQ(gun().bulletsLeft, 2) << "held fire waits for the step to end";
  // The step ends at 0.5 s and the shot follows. The next shot would be due 0.3 s later, so
  // stopping at 0.6 s leaves room for exactly one.
  runSeconds(0.6f);
  controls().fireHold = false;
  engine.frame();
  EXPECT_FALSE(gun().reloadRunning()) << "the shot ended the reload";
  EXPECT_FALSE(sights().reloading);
  EXPECT_EQ(gun().bulletsLeft, 1) << "the shot at the step's end took one of the two";
  // One shell left the reserve of 20, so the shot came before a second shell was loaded.
  EXPECT_EQ(gun().ammo, 19);
}

TEST_F(WeaponBehaviorTest, ReloadingTheSniperEndsTheAimAndClosesTheScope) {
  loadRange(R"("bulletsLeft": 2, "bulletsPerClip": 5, "bulletsToReload": 5,
                             "ammo": 20)",
            "", true);
  ASSERT_TRUE(gun().Ob_GPmanaer);
  // The mission side goes by this name, while the aim itself is the player's zoomed flag. The
  // reload has to clear that flag and the scope's IsZoom, so both are on beforehand.
  PlayerPref::CurrentWeaponName = "Sniper";
  vitals().zoomed = true;
  manager().Zoom_in1();
  ASSERT_TRUE(PlayerPref::IsZoom);
  press(&InputControl::reloadPress);
  EXPECT_TRUE(gun().reloadRunning());
  EXPECT_FALSE(vitals().zoomed);
  EXPECT_FALSE(PlayerPref::IsZoom);
}

TEST_F(WeaponBehaviorTest, AnEmptyGunClicksOncePerPress) {
  // With no reserve the empty gun can't start its own reload, which leaves the click as the answer
  // to the trigger.
  loadRange(R"("bulletsLeft": 0, "ammo": 0)");
  holdFire(20);
  EXPECT_EQ(playing("dry_fire"), 1);
  // The count includes the first click, so a second press brings it to two, however many frames
  // fire is held.
  holdFire(20);
  EXPECT_EQ(playing("dry_fire"), 2);
}

// The shot clock runs on the audio clock; a device whose clock stands still (sampled while
// fire is let go) hands the shots over to game time.
TEST_F(WeaponBehaviorTest, AStalledAudioClockFallsBackToGameTime) {
  for (const bool stalled : {false, true}) {
    SCOPED_TRACE(stalled ? "stalled" : "running");
    loadRange(R"("fireRate": 0.1, "bulletsPerClip": 100, "bulletsLeft": 100)");
    audio().setStalled(stalled);
    // The stall is noticed while fire is let go, so this wait has to come before the trigger is
    // held.
    runSeconds(2.5f);
    holdFire(60);
    // The same 11 shots in both rows: changing clocks must not change the rate of fire.
    EXPECT_EQ(100 - gun().bulletsLeft, 11);
    audio().setStalled(false);
  }
}

TEST_F(WeaponBehaviorTest, TheCountsAreMirroredForTheMissionsDisplay) {
  loadRange(R"("bulletsLeft": 30, "ammo": 90)", "", true);
  holdFire(1);
  EXPECT_EQ(PlayerPref::BulletLeft, 29);
  EXPECT_EQ(PlayerPref::Ammo, 90);
  EXPECT_EQ(text("TxtAmmo"), "29/90");
  // Written straight into the field with no call to announce it, so the mirror has to pick it up
  // by itself within a frame.
  gun().ammo = 120;  // a pick-up
  engine.frame();
  EXPECT_EQ(PlayerPref::Ammo, 120);
  EXPECT_EQ(text("TxtAmmo"), "29/120");
}

// The automatic-fire ray holds fire at characters under the reticle and colours the
// mission's crosshair, red over them (with any weapon) and white over anything else.
TEST_F(WeaponBehaviorTest, AutomaticFireShootsAndColoursTheCrosshair) {
  struct Case {
    const char* what;
    // The name of the target's top object. The collider sits on a child called Head in each row,
    // so this name is what tells a character from a crate.
    const char* root;
    const char* weapon;
    bool autoFire;
    bool fires;
    bool red;
  };
  // Firing and colour are decided separately: the sniper, the knife and the switched-off setting
  // hold fire back but still turn the crosshair red over an enemy.
  const Case cases[] = {
      {"an enemy", "Enemy", "M4", true, true, true},
      {"a machine gunner", "MachineGun", "M4", true, true, true},
      {"a suicide attacker", "Suicider", "AK47", true, true, true},
      {"a crate", "Crate", "M4", true, false, false},
      {"the sniper", "Enemy", "Sniper", true, false, true},
      {"the knife", "Enemy", "Knife", true, false, true},
      {"the setting off", "Enemy", "M4", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = std::string(R"({"name": ")") + c.root +
                               R"(", "position": [0, 1.6, 5], "children": [{"name": "Head",
        "layer": 13, "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}]})";
    loadRange(R"("bulletsLeft": 30)", target, true);
    controls().setEnabled(true);
    PlayerPref::CurrentWeaponName = c.weapon;
    PlayerPref::AutoFire = c.autoFire;
    engine.frame();
    EXPECT_EQ(controls().fireHold, c.fires);
    const Color colour = hud("crossHair1").component<Image>()->color;
    EXPECT_EQ(colour.g, c.red ? 0 : 1) << "red has no green";
    // The first frame sets the fire control; a second one makes sure the weapon has acted on it,
    // whichever of the two updates first.
    engine.frame();
    EXPECT_EQ(gun().bulletsLeft < 30, c.fires);
  }
  // The last row leaves the static setting off, so it is switched on again for whatever runs next.
  PlayerPref::AutoFire = true;
}

}  // namespace
}  // namespace rl::test
