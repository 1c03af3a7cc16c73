/*
 * Plays out weapon switching, grenades and dropping on a player built from scene text with nine
 * inventory places. A test loads the level, usually waits past the opening two seconds, writes a
 * control field for a frame and lets time run. It then reads the outcome from the holder's current
 * index, the weapon objects switched on, the global PlayerPref record or the stored grenade count.
 * A changed switchTime is taken as the sign that a switch began, which tells a refused control
 * from one that had an effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mission/MissionFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/RigidBody.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace rl::test {
namespace {

constexpr const char* kHolder = "/Main Camera/Weapons";

/// The player with the whole inventory on the weapon holder: the empty hands (0), the
/// grenade (1, the backup weapon, three of them), the seven shop guns (2..8), of which the
/// pistol (6) is carried besides the shop's two choices. The shotgun leaves a pick-up copy
/// when dropped. The control state is the test's: the player's InputControl is off.
class PlayerWeaponsTest : public MissionFixture {
 protected:
  // The sound and the pick-up template are defined here because the scene text refers to them by
  // name, and the stored grenade count must be there before a level reads it.
  PlayerWeaponsTest() {
    AudioClip clip;
    clip.name = "weapon_switch";
    clip.length = 0.5f;
    engine.service<Audio>()->clips().add(std::move(clip));
    engine.templates().define("DroppedShotgun", R"({"name": "DroppedShotgun", "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.8]}}]})");
    prefs().setInt(StoredKeys::TotalGarnade, 3);
  }

  /// Loads the player with the shop's primary and secondary guns (catalogue indices).
  void load(int primary = 3, int secondary = 0) {
    // Written before the scene loads, since the first weapon is chosen from them as the level
    // starts. A catalogue index is two less than the inventory index: primary 3 is the shotgun at
    // 5, secondary 0 the sniper at 2.
    PlayerPref::primarygun = primary;
    PlayerPref::secondarygun = secondary;
    std::string order;
    std::string weapons;
    const char* names[] = {"EmptyHands", "Grenade", "Sniper", "M4", "AK47",
                           "Shotgun",    "M1911",   "MP5",    "FNP"};
    // Runs parallel to names, so entry i configures weapon i; an empty entry leaves the component
    // at its defaults, which here means not carried unless the shop chose it.
    const char* fields[] = {
        R"("unarmed": true, "haveWeapon": true, "droppable": false)",
        R"("IsGarnade": true, "haveWeapon": true, "cycleSelect": false, "doReload": false, "ammo": 3)",
        R"("ammo": 5, "maxAmmo": 40)",
        "",
        "",
        R"("weaponDropObj": "DroppedShotgun", "muzzleFlash": "/Main Camera/Weapons/Shotgun/Flash")",
        R"("haveWeapon": true)",
        "",
        ""};
    // One pass builds both lists, so a weapon's place in weaponOrder is the same as its place
    // among the children. Only the shotgun (5) gets a child, the flash that its muzzleFlash field
    // names.
    for (int i = 0; i < 9; ++i) {
      order += std::string(i ? ", " : "") + "\"" + kHolder + "/" + names[i] + "\"";
      weapons += std::string(i ? ", " : "") + R"({"name": ")" + names[i] +
                 R"(", "layer": 8, "components": [{"type": "WeaponBehavior", "fields": {)" +
                 fields[i] + "}}]" +
                 (i == 5 ? R"(, "children": [{"name": "Flash", "layer": 8}])" : "") + "}";
    }
    const std::string scene = R"({"objects": [
      {"name": "GP_Manager", "components": [{"type": "GP_manager"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player",
                                              "weaponObj": "/Main Camera/Weapons"}}],
       "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons", "fields": {
           "weaponOrder": [)" +
                              order +
                              R"(], "grenadeOrder": ["/Main Camera/Weapons/Grenade"],
           "backupWeapon": 1, "changesnd": "weapon_switch"}}],
         "children": [)" + weapons +
                              R"(]}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 0.71, 0], "components": [
        {"type": "FPSPlayer"},
        {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"},
        {"type": "Ironsights"},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]}]})";
    // A failed ASSERT leaves only this function, so the calling test would go on without its
    // level.
    ASSERT_TRUE(engine.scenes().loadSceneText("armoury", scene));
    engine.frame();
  }

  /// Past the level's first 2 s, when the controls begin to work.
  void settle() { runSeconds(2.1f); }

  PlayerWeapons& weapons() { return *object(kHolder).component<PlayerWeapons>(); }
  WeaponBehavior& weapon(int index) { return *weapons().weaponBehaviorAt(index); }
  SceneObject& weaponObject(int index) { return weapon(index).object(); }
  InputControl& controls() { return *object("/FPS Player").component<InputControl>(); }
  FPSPlayer& vitals() { return *object("/FPS Player").component<FPSPlayer>(); }

  /// A one-frame press of a control.
  void press(bool InputControl::*control) {
    // The field is set by hand and cleared after one frame because the disabled InputControl will
    // not do it; left set, it would read as a new press on the next frame.
    controls().*control = true;
    engine.frame();
    controls().*control = false;
  }
  /// A press, then time for the switch it starts to finish (the put-away takes 0.2 s).
  void pressAndSwitch(bool InputControl::*control) {
    press(control);
    // 0.95 s also carries the test past the time after a switch in which further controls are
    // ignored, so calls can follow one another.
    runSeconds(0.95f);
  }
  /// The weapon objects switched on.
  std::vector<int> activeWeapons() {
    std::vector<int> active;
    for (int i = 0; i < 9; ++i) {
      if (weaponObject(i).activeSelf()) {
        active.push_back(i);
      }
    }
    return active;
  }
};

TEST_F(PlayerWeaponsTest, TheShopsPrimaryGunIsDrawnFirstAndTheSecondaryIsCarried) {
  load(3, 0);
  EXPECT_EQ(weapons().firstWeapon, 5);
  EXPECT_EQ(weapons().currentWeapon, 5);
  EXPECT_EQ(activeWeapons(), std::vector<int>{5});
  EXPECT_EQ(PlayerPref::CurrentGunIndex, 5);
  EXPECT_EQ(PlayerPref::CurrentWeaponName, "Shotgun");
  EXPECT_EQ(PlayerPref::CurrentGun.get(), &weaponObject(5));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(weapon(i).weaponNumber, i);
  }
  EXPECT_TRUE(weapon(2).haveWeapon);
  EXPECT_FALSE(weapon(0).haveWeapon) << "drawing a gun puts the empty hands away";
  EXPECT_FALSE(weapon(1).droppable) << "the backup weapon";
  EXPECT_EQ(weapons().totalWeapons, 3) << "sniper, shotgun and pistol; not the grenade";
  EXPECT_EQ(weapons().grenadeWeapon, 1);

  settle();
  pressAndSwitch(&InputControl::selectWeap2Press);
  EXPECT_EQ(weapons().currentWeapon, 2);
  EXPECT_EQ(activeWeapons(), std::vector<int>{2});
  EXPECT_EQ(PlayerPref::CurrentWeaponName, "Sniper");
}

TEST_F(PlayerWeaponsTest, APrimaryGunNotInTheInventoryLeavesTheEmptyHands) {
  LogCapture log;
  // 12 plus 2 is inventory index 14, beyond the last one, 8, so no gun can be drawn and a message
  // is logged once.
  load(12, 0);
  EXPECT_EQ(log.count("the shop's gun 12 has no weapon at inventory index 14"), 1);
  EXPECT_EQ(weapons().currentWeapon, 0);
  EXPECT_EQ(activeWeapons(), std::vector<int>{0});
}

TEST_F(PlayerWeaponsTest, CyclingSkipsWhatIsNotCarriedAndWrapsRound) {
  struct Case {
    const char* what;
    int from;
    std::function<void(InputControl&)> control;
    int expected;
  };
  const auto next = [](InputControl& c) { c.selectNextPress = true; };
  const auto previous = [](InputControl& c) { c.selectPrevPress = true; };
  // With 2, 5 and 6 carried, next goes 2, 5, 6 and round to 2, and previous the other way; 3 and 4
  // are not carried, and the empty hands and the grenade are passed over.
  const Case cases[] = {
      {"next on the highest wraps to the lowest", 6, next, 2},
      {"previous on the lowest wraps to the highest", 2, previous, 6},
      {"next skips what is not carried", 2, next, 5},
      {"previous skips what is not carried", 6, previous, 5},
      {"scroll up", 5, [](InputControl& c) { c.mouseWheel = 1; }, 6},
      {"scroll down", 5, [](InputControl& c) { c.mouseWheel = -1; }, 2},
      {"the pad's right button", 5, [](InputControl& c) { c.xboxDpadRightPress = true; }, 6},
      {"the pad's left button", 5, [](InputControl& c) { c.xboxDpadLeftPress = true; }, 2},
  };
  bool InputControl::*numbers[] = {&InputControl::selectWeap2Press, &InputControl::selectWeap5Press,
                                   &InputControl::selectWeap6Press};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    settle();
    if (c.from != 5) {
      pressAndSwitch(numbers[c.from == 2 ? 0 : 2]);
    }
    ASSERT_EQ(weapons().currentWeapon, c.from);
    c.control(controls());
    engine.frame();
    // Cleared at once, whichever was set, or the weapon could cycle again when the switch window
    // ends.
    InputControl& in = controls();
    in.selectNextPress = in.selectPrevPress = in.xboxDpadLeftPress = in.xboxDpadRightPress = false;
    in.mouseWheel = 0;
    runSeconds(0.95f);
    EXPECT_EQ(weapons().currentWeapon, c.expected);
    EXPECT_EQ(activeWeapons(), std::vector<int>{c.expected});
  }
}

TEST_F(PlayerWeaponsTest, NumberControlsSelectThatIndexWhenItCanBeDrawn) {
  struct Case {
    const char* what;
    bool InputControl::*control;
    int expected;
    bool switched;
  };
  const Case cases[] = {
      {"a carried gun", &InputControl::selectWeap2Press, 2, true},
      {"a carried pistol", &InputControl::selectWeap6Press, 6, true},
      {"a gun not carried", &InputControl::selectWeap4Press, 5, false},
      {"the grenade is not drawn by number", &InputControl::selectWeap1Press, 5, false},
      {"the gun in hand", &InputControl::selectWeap5Press, 5, false},
      {"the holster: empty hands", &InputControl::holsterPress, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    settle();
    // A control that is refused must leave switchTime as it was; the index alone would not show a
    // switch from the shotgun to itself.
    const float lastSwitch = weapons().switchTime;
    pressAndSwitch(c.control);
    EXPECT_EQ(weapons().currentWeapon, c.expected);
    EXPECT_EQ(activeWeapons(), std::vector<int>{c.expected});
    EXPECT_EQ(weapons().switchTime != lastSwitch, c.switched);
  }
}

TEST_F(PlayerWeaponsTest, SelectingAWeaponNotCarriedKeepsTheOneInHandButNamesItInTheRecord) {
  load();
  settle();
  const float lastSwitch = weapons().switchTime;
  // The record is written as the sequence starts, before a frame runs, and is not put back when
  // the weapon turns out not to be carried; so it names index 4 while 5 stays in hand.
  weapons().startSequence(weapons().SelectWeapon(4));
  EXPECT_EQ(PlayerPref::CurrentWeaponName, "AK47");
  EXPECT_EQ(PlayerPref::CurrentGunIndex, 4);
  EXPECT_EQ(PlayerPref::CurrentGun.get(), &weaponObject(4));
  runSeconds(0.5f);
  EXPECT_EQ(weapons().currentWeapon, 5);
  EXPECT_EQ(activeWeapons(), std::vector<int>{5});
  EXPECT_EQ(weapons().switchTime, lastSwitch);
}

/// What a control did to the inventory, as the start and switch gates test it.
struct ControlCase {
  const char* what;
  bool InputControl::*control;
};
// Each entry is a control that would act on the inventory with the shotgun in hand, so a gate that
// let it through would change switchTime, the carried flag or the grenade count.
const ControlCase kGatedControls[] = {
    {"next", &InputControl::selectNextPress},
    {"previous", &InputControl::selectPrevPress},
    {"number", &InputControl::selectWeap2Press},
    {"drop", &InputControl::dropPress},
    {"grenade select", &InputControl::selectGrenPress},
    {"grenade throw", &InputControl::grenadeHold},
};

TEST_F(PlayerWeaponsTest, NothingIsSwitchedDroppedOrThrownInTheLevelsFirstTwoSeconds) {
  for (const ControlCase& c : kGatedControls) {
    SCOPED_TRACE(c.what);
    load();
    // 1.2 s, the press and another 0.5 s come to about 1.7 s, so the level is still inside its
    // opening two seconds when the results are read.
    runSeconds(1.2f);
    const float lastSwitch = weapons().switchTime;
    press(c.control);
    runSeconds(0.5f);
    EXPECT_EQ(weapons().switchTime, lastSwitch);
    EXPECT_EQ(weapons().currentWeapon, 5);
    EXPECT_TRUE(weapon(5).haveWeapon);
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 3);
  }
}

TEST_F(PlayerWeaponsTest, ControlsWithinTheSwitchWindowAreIgnoredAndWorkAfterIt) {
  for (const ControlCase& c : kGatedControls) {
    // The number control is skipped because the first press already puts weapon 2 in hand, and
    // choosing the weapon in hand does not count as a switch.
    if (c.control == &InputControl::dropPress || c.control == &InputControl::selectWeap2Press) {
      continue;
    }
    SCOPED_TRACE(c.what);
    load();
    settle();
    press(&InputControl::selectWeap2Press);
    const float switched = weapons().switchTime;
    runSeconds(0.6f);
    press(c.control);
    runSeconds(0.1f);
    EXPECT_EQ(weapons().switchTime, switched) << "0.6 s after the switch";
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 3);
    runSeconds(0.3f);
    press(c.control);
    EXPECT_NE(weapons().switchTime, switched) << "0.9 s after the switch";
  }
}

TEST_F(PlayerWeaponsTest, AnOffhandGrenadeSpendsOneAndGoesBackToTheGunAfterTheThrow) {
  load();
  settle();
  EXPECT_EQ(PlayerPref::TotalGrenade, 3);
  // The control is held over several frames, because the throw comes with its release. The grenade
  // is already spent on this first frame, when it is pulled, and not when it leaves the hand.
  controls().grenadeHold = true;
  engine.frame();
  EXPECT_TRUE(weapons().pullGrenadeState);
  EXPECT_TRUE(weapons().offhandThrowActive);
  EXPECT_EQ(weapons().prevWepToGrenIndex, 5);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 2);
  EXPECT_EQ(PlayerPref::TotalGrenade, 2);
  runSeconds(0.3f);
  EXPECT_EQ(weapons().currentWeapon, 1);
  EXPECT_EQ(activeWeapons(), std::vector<int>{1});
  EXPECT_TRUE(weapon(1).isOffhandThrow);

  controls().grenadeHold = false;
  weapons().grenadeThrownState = true;  // the grenade leaves the hand on release
  // This frame takes up the thrown flag, clears all three grenade states and starts the switch
  // back to index 5, the one kept in prevWepToGrenIndex.
  engine.frame();
  EXPECT_FALSE(weapons().grenadeThrownState);
  EXPECT_FALSE(weapons().pullGrenadeState);
  EXPECT_FALSE(weapons().offhandThrowActive);
  runSeconds(0.3f);
  EXPECT_EQ(weapons().currentWeapon, 5);
  EXPECT_EQ(activeWeapons(), std::vector<int>{5});
  EXPECT_TRUE(weapon(5).returningFromOffhand);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 2) << "one grenade for one throw";
}

TEST_F(PlayerWeaponsTest, TheGrenadeSelectControlShowsTheGrenadeAndReturnsAfterASecond) {
  load();
  settle();
  press(&InputControl::selectGrenPress);
  EXPECT_TRUE(weapons().displayingGrenade);
  runSeconds(0.4f);
  EXPECT_EQ(weapons().currentWeapon, 1);
  runSeconds(1.0f);
  EXPECT_EQ(weapons().currentWeapon, 5);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), 3) << "only shown, not thrown";
}

TEST_F(PlayerWeaponsTest, DroppingThrowsAPickUpCopyAndDrawsTheNextCarriedWeapon) {
  load();
  settle();
  // Dropping moves upwards through the carried weapons: from 5 to 6, then from 6 round past 0 and
  // 1 to 2.
  press(&InputControl::dropPress);
  EXPECT_FALSE(weapon(5).haveWeapon);
  EXPECT_EQ(weapons().totalWeapons, 2);
  SceneObject* copy = engine.find("DroppedShotgun");
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->transform().position().z, 0.3f) << "in front of the camera";
  runSeconds(0.95f);
  EXPECT_GT(copy->component<RigidBody>()->velocity.z, 1) << "thrown along the view";
  EXPECT_EQ(weapons().currentWeapon, 6);

  // The pistol has no pick-up copy; after it the sniper comes, past the backup grenade.
  press(&InputControl::dropPress);
  runSeconds(0.95f);
  EXPECT_FALSE(weapon(6).haveWeapon);
  EXPECT_EQ(weapons().currentWeapon, 2);
  EXPECT_EQ(engine.findComponents<RigidBody>().size(), 1u) << "no copy of the pistol";

  // The last gun gone, the hands are empty; they cannot be dropped.
  press(&InputControl::dropPress);
  runSeconds(0.95f);
  EXPECT_EQ(weapons().currentWeapon, 0);
  EXPECT_EQ(activeWeapons(), std::vector<int>{0});
  press(&InputControl::dropPress);
  runSeconds(0.95f);
  EXPECT_EQ(weapons().currentWeapon, 0);
  EXPECT_TRUE(weapon(1).haveWeapon) << "the backup grenade stays";
  EXPECT_EQ(weapons().totalWeapons, 0);
}

TEST_F(PlayerWeaponsTest, ADeadPlayerDropsTheWeaponInHandOnce) {
  load();
  settle();
  // Switched on first, so that the check below shows the drop putting it out.
  object("/Main Camera/Weapons/Shotgun/Flash").setActive(true);
  vitals().hitPoints = 0;
  engine.frame();
  EXPECT_TRUE(weapons().deadDropped);
  EXPECT_FALSE(weapon(5).haveWeapon);
  EXPECT_FALSE(object("/Main Camera/Weapons/Shotgun/Flash").activeSelf());
  // The player stays dead for this whole second while the pistol (6) is drawn; deadDropped marks
  // the drop as done, so the pistol is not dropped in turn.
  runSeconds(1.0f);
  EXPECT_EQ(weapons().currentWeapon, 6);
  EXPECT_TRUE(weapon(6).haveWeapon) << "dropped once only";
}

TEST_F(PlayerWeaponsTest, GiveAllWeaponsAndAmmoCarriesAndFillsEverything) {
  load();
  weapons().GiveAllWeaponsAndAmmo();
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(weapon(i).haveWeapon) << i;
    EXPECT_EQ(weapon(i).ammo, weapon(i).maxAmmo) << i;
  }
  EXPECT_EQ(weapon(2).ammo, 40);
  // Nine weapons less the grenade make 8, so the empty hands count too once they are marked as
  // carried.
  EXPECT_EQ(weapons().totalWeapons, 8) << "all but the backup grenade";
}

TEST_F(PlayerWeaponsTest, TheSwitchSoundPlaysFlatAndHoldsWhileTimeStandsStill) {
  load();
  settle();
  AudioSource& sound = *object(kHolder).component<AudioSource>();
  EXPECT_EQ(sound.spatialBlend, 0);
  press(&InputControl::selectWeap2Press);
  ASSERT_TRUE(sound.isPlaying());
  EXPECT_EQ(sound.clip->name, "weapon_switch");
  // With the time scale at 0 the source must pause on the next frame, not stop, so the same sound
  // can go on when time runs again.
  engine.time().timeScale = 0;
  engine.frame();
  EXPECT_TRUE(sound.isPaused());
  engine.time().timeScale = 1;
  engine.frame();
  EXPECT_FALSE(sound.isPaused());

  PlayerPref::IsSoundOn = false;
  // One second passes both the 0.5 s clip and the switch window, so the next press is accepted and
  // nothing is left over from the first sound.
  runSeconds(1.0f);
  press(&InputControl::selectWeap5Press);
  runSeconds(0.6f);
  EXPECT_FALSE(sound.isPlaying());
  // The flag is global and would outlast this test, so it is put back for the ones that follow.
  PlayerPref::IsSoundOn = true;
}

}  // namespace
}  // namespace rl::test
