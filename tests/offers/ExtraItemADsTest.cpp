/*
 * Drives the in-mission offers the way a player would: timed notices, health and ammunition bought
 * for cash or earned by a video, and the stop of game time while an offer is open. A test starts a
 * mission, sets health, cash or ammunition through the helpers, calls the method behind a button,
 * then reads the store, the player, the weapon and the panels. Cash and health are held both in
 * PlayerPref statics and in the store or the player, so the setters write both. Where a table row
 * changes health, cash or ammunition, the mission is started again for that row.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission/MissionFixture.h"
#include "offers/ExtraItemADs.h"
#include "platform/audio/AudioSource.h"
#include "platform/host/HostTransport.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFocus.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace rl::test {
namespace {

struct NoticeCase {
  // A pointer to member, so one loop can call each notice on the component of the running mission.
  void (ExtraItemADs::*show)();
  const char* panel;
  const char* sound;
  // Delay in game seconds before the notice leaves; the test looks 0.1 s before and 0.1 s after
  // it.
  float seconds;
};

class ExtraItemADsTest : public MissionFixture {
 protected:
  // Looked up afresh on each call, so restarting the mission leaves no stale reference. It needs a
  // loaded mission scene, because the result is dereferenced at once.
  ExtraItemADs& offers() { return *object("/GP_Manager").component<ExtraItemADs>(); }
  AudioSource& sound(const char* name) {
    return *object(std::string("/GP_Manager/") + name).component<AudioSource>();
  }
  PlayerWeapons& inventory() { return *CameraControl::main(engine)->weapons(); }
  // The index counts positions in weaponOrder, the same numbering as PlayerPref::CurrentGunIndex,
  // and must lie inside that list.
  WeaponBehavior& weaponAt(int index) {
    return *inventory().weaponOrder[static_cast<size_t>(index)]->component<WeaponBehavior>();
  }
  /// Two weapons of the inventory that are guns (not the empty hands).
  int firstGun() { return 2; }
  int secondGun() { return 3; }
  // Both copies must agree before a tap: the purchase is checked against the store, and the static
  // is compared afterwards.
  void setCash(int cash) {
    prefs().setInt(StoredKeys::TotalDoller, cash);
    PlayerPref::TotalDoller = cash;
  }
  // Reads the store and not the static, because the two differ for a negative amount: the store
  // keeps -40 while the static ends at 0.
  int cash() { return prefs().getInt(StoredKeys::TotalDoller); }
  // The static holds whole points, so a fraction would be cut off there; the tests pass whole
  // numbers to keep both copies equal.
  void setHealth(float health) {
    player().hitPoints = health;
    PlayerPref::Health = static_cast<int>(health);
  }
  // The host's answer is delivered on a later frame, so frames must run before a caller can see
  // the reward.
  void videoWatched() {
    host().answer(HostAnswerNames::kVideoSuccess);
    engine.runFrames(2);
  }
  // Reads the badge's own active flag, which does not depend on the offer being open. Tests can
  // therefore tap a buy button without first sliding the panel in.
  bool badge(const char* offer, const char* name) {
    return hud(std::string(offer) + "/Window/" + name).activeSelf();
  }
  float timeScale() { return engine.time().timeScale; }
};

TEST_F(ExtraItemADsTest, EachNoticeSlidesInWithItsSoundAndOutAfterItsDelay) {
  startMission1();
  for (const NoticeCase& c :
       {NoticeCase{&ExtraItemADs::healthPick_in, "healthEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::ammoPick_in, "AmmoEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::armorPick_in, "armorEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::healthfull_in, "healthFull", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::headshoot_in, "HeadShoot", "AudioHeadShoot", 2},
        NoticeCase{&ExtraItemADs::MagazineFull_in, "MagazineFull", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::FreeGrenade_in, "FreeGrenade", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::MinesNearby_in, "TextMinesNearby", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::ExtraTextShow_in, "TextExtraWarning", "AudioSwipe", 3}}) {
    SCOPED_TRACE(c.panel);
    // Eight of the nine notices share AudioSwipe. Stopping it first means that a playing sound
    // below was started by this notice and is not left over from the previous row.
    sound(c.sound).Stop();
    (offers().*c.show)();
    EXPECT_TRUE(slidIn(c.panel));
    EXPECT_TRUE(sound(c.sound).isPlaying());
    // The two looks straddle the delay: a notice of 3 seconds is still in at 2.9 and out at 3.1.
    runSeconds(c.seconds - 0.1f);
    EXPECT_TRUE(slidIn(c.panel));
    runSeconds(0.2f);
    EXPECT_FALSE(slidIn(c.panel));
  }
}

TEST_F(ExtraItemADsTest, NoticesAreSilentWithSoundOffAndWaitForGameTime) {
  startMission1();
  PlayerPref::IsSoundOn = false;
  offers().MinesNearby_in();
  EXPECT_FALSE(sound("AudioSwipe").isPlaying());
  // At scale 0 the five seconds of frames add nothing to game time, so the three-second delay
  // started above cannot run out.
  engine.time().timeScale = 0;
  runSeconds(5);
  EXPECT_TRUE(slidIn("TextMinesNearby")) << "the delay runs on game time";
}

// Showing a notice does not cancel a hide that is already pending. The shows at 0 and 2 s queue
// hides for 3 and 5 s, so at 3.1 s the panel is out although it was shown again 1.1 s earlier. The
// third show at 3.1 s is still in at 4.9 s and out at 5.1 s, removed by the hide due at 5 s, well
// before its own at 6.1 s.
TEST_F(ExtraItemADsTest, ANoticeShownAgainGetsASecondHide) {
  startMission1();
  offers().healthfull_in();
  runSeconds(2);
  offers().healthfull_in();
  runSeconds(1.1f);
  EXPECT_FALSE(slidIn("healthFull")) << "the first show's hide takes it out";
  offers().healthfull_in();
  runSeconds(1.8f);
  EXPECT_TRUE(slidIn("healthFull"));
  runSeconds(0.2f);
  EXPECT_FALSE(slidIn("healthFull")) << "the second show's hide takes out the third show";
}

TEST_F(ExtraItemADsTest, TheManagersNoticesShowTheHealthAndMagazineState) {
  startMission1();
  WeaponBehavior& weapon = weaponAt(PlayerPref::CurrentGunIndex);
  // Two different numbers, so the text proves the order: bulletsLeft before the slash, ammo after
  // it.
  weapon.bulletsLeft = 6;
  weapon.ammo = 42;
  manager().healthTextanimate();
  EXPECT_TRUE(slidIn("healthFull"));
  manager().magzinefullanimation();
  EXPECT_TRUE(slidIn("MagazineFull"));
  EXPECT_EQ(text("TxtAmo"), "6/42");
}

TEST_F(ExtraItemADsTest, TheRatingPromptOnlyWritesToTheLog) {
  startMission1();
  // Created after the mission has started, so lines logged during loading are not counted.
  LogCapture log;
  offers().EnjoyingWindwoAnimate_in();
  EXPECT_EQ(log.count("enjoying window"), 1);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
}

// ---------------------------------------------------------------- purchases for cash

struct HealthCase {
  const char* name;
  float health;
  int cash;
  int cashAfter;
  float healthAfter;
  bool taken;  // the health-taken notice
  bool full;   // the health-full notice
  bool lackBadge;
};

// A purchase costs 100 and heals 10, cut at the maximum: 99 becomes 100, not 109, and the full
// price is still paid. At full health nothing is charged, even with 500 in the store. With 99 the
// health stays as it was and the badge appears.
TEST_F(ExtraItemADsTest, HealthForCashHealsTenUpToThePlayersMaximumAndChargesOnlyWhatIsThere) {
  for (const HealthCase& c : {
           HealthCase{"99 and 100 cash", 99, 100, 0, 100, true, false, false},
           HealthCase{"half health", 50, 250, 150, 60, true, false, false},
           HealthCase{"full health", 100, 500, 500, 100, false, true, false},
           HealthCase{"one short", 50, 99, 99, 50, false, false, true},
           HealthCase{"a store below zero", 50, -40, -40, 50, false, false, true},
       }) {
    SCOPED_TRACE(c.name);
    startMission1();
    setHealth(c.health);
    setCash(c.cash);
    offers().useButon_health();
    EXPECT_EQ(cash(), c.cashAfter);
    // A store below zero is left as it is, but the static is held at zero or more. With -40 the
    // setter put -40 in both, so it is the tap that brings the static up to 0.
    EXPECT_EQ(PlayerPref::TotalDoller, std::max(0, c.cashAfter));
    EXPECT_FLOAT_EQ(player().hitPoints, c.healthAfter);
    EXPECT_EQ(slidIn("healthEquiped"), c.taken);
    EXPECT_EQ(slidIn("healthFull"), c.full);
    EXPECT_EQ(badge("HealthOffer", "LackoffCash_Health"), c.lackBadge);
  }
}

struct AmmoCase {
  const char* name;
  int ammo;
  int maxAmmo;
  int cash;
  int ammoAfter;
  int cashAfter;
  // At most one of these three outcomes shows per tap. A weapon topped up for free reports a full
  // magazine and not a purchase.
  bool magazineFull;
  bool taken;
  bool lackBadge;
};

// A refill is six rounds for 100 cash, sold only if all six fit. With 10 rounds and a maximum of
// 14, 10 + 6 = 16 is too many, so the weapon is filled to 14 without charge. With a maximum of 16
// the sum is exactly the limit, which still counts as fitting and is paid for.
TEST_F(ExtraItemADsTest, AmmunitionForCashFillsTheWeaponInHandAndNeverPassesItsMaximum) {
  for (const AmmoCase& c : {
           AmmoCase{"six would pass the maximum: filled free", 10, 14, 100, 14, 100, true, false,
                    false},
           AmmoCase{"six fit exactly", 10, 16, 100, 16, 0, false, true, false},
           AmmoCase{"already full", 14, 14, 300, 14, 300, true, false, false},
           AmmoCase{"one short", 10, 16, 99, 10, 99, false, false, true},
       }) {
    SCOPED_TRACE(c.name);
    startMission1();
    // The refill goes to the weapon this index names, so it has to be set before the tap.
    PlayerPref::CurrentGunIndex = firstGun();
    WeaponBehavior& weapon = weaponAt(firstGun());
    weapon.ammo = c.ammo;
    weapon.maxAmmo = c.maxAmmo;
    // The refill must leave this value alone; it reappears as the 3 in front of the slash in
    // TxtAmo.
    weapon.bulletsLeft = 3;
    setCash(c.cash);
    offers().useButon_Bullet();
    EXPECT_EQ(weapon.ammo, c.ammoAfter);
    EXPECT_EQ(cash(), c.cashAfter);
    EXPECT_EQ(slidIn("MagazineFull"), c.magazineFull);
    EXPECT_EQ(slidIn("AmmoEquiped"), c.taken);
    EXPECT_EQ(badge("BulletOffer", "LackoffCash_Bullet"), c.lackBadge);
    // A refused purchase changes no ammunition, so the display is compared only for rows that
    // filled the weapon or found it full.
    if (!c.lackBadge) {
      EXPECT_EQ(text("TxtAmo"), "3/" + std::to_string(c.ammoAfter));
    }
  }
}

// 99 is one short of the price of either offer. The second tap must also clear the badge of the
// first, so that only the offer tapped last shows one.
TEST_F(ExtraItemADsTest, With99CashEachOfferShowsItsOwnNotEnoughCashBadge) {
  startMission1();
  setHealth(50);
  setCash(99);
  offers().useButon_health();
  EXPECT_TRUE(badge("HealthOffer", "LackoffCash_Health"));
  EXPECT_FALSE(badge("BulletOffer", "LackoffCash_Bullet"));
  offers().useButon_Bullet();
  EXPECT_FALSE(badge("HealthOffer", "LackoffCash_Health"));
  EXPECT_TRUE(badge("BulletOffer", "LackoffCash_Bullet"));
  EXPECT_EQ(cash(), 99);
}

// At 100 a tap, 200 pays for both and health goes 50, 60, 70. With 150 the first tap leaves 50 and
// the second is refused; with 99 both are refused.
struct DoubleTapCase {
  int cash;
  int cashAfter;
  float healthAfter;
};

TEST_F(ExtraItemADsTest, EachTapIsItsOwnPurchaseCheckedAgainstTheStoreAtThatMoment) {
  for (const DoubleTapCase& c :
       {DoubleTapCase{200, 0, 70}, DoubleTapCase{150, 50, 60}, DoubleTapCase{99, 99, 50}}) {
    SCOPED_TRACE(c.cash);
    startMission1();
    setHealth(50);
    setCash(c.cash);
    offers().healthAnimate_in();
    // Two taps inside the count of the first.
    offers().useButon_health();
    // Ten frames are too few for the cash display to finish counting. If the second tap trusted
    // the displayed number instead of the store, the row with 150 could be charged twice.
    engine.runFrames(10);
    offers().useButon_health();
    EXPECT_EQ(cash(), c.cashAfter) << "written at once";
    EXPECT_FLOAT_EQ(player().hitPoints, c.healthAfter);
    // Long enough for a count started by the second tap to finish.
    runSeconds(1.5f);
    // The setter changes the stored cash but not the label, so without a purchase there is no
    // count that would bring TxtCash to the expected number.
    if (c.cashAfter != c.cash) {
      EXPECT_EQ(text("TxtCash"), std::to_string(c.cashAfter));
    }
  }
}

TEST_F(ExtraItemADsTest, TheCashDisplayCountsDownWithItsSoundWhileTheOfferHoldsTheGame) {
  startMission1();
  setHealth(50);
  setCash(300);
  offers().healthAnimate_in();
  // The rest depends on this: with game time stopped, the count below can only advance on real
  // time.
  ASSERT_EQ(timeScale(), 0);
  offers().useButon_health();
  EXPECT_TRUE(sound("Counting").isPlaying());
  runSeconds(0.5f);
  // Strictly between 300 and 200, which shows that the label counts down and does not jump to the
  // new amount.
  const int halfway = std::stoi(text("TxtCash"));
  EXPECT_LT(halfway, 300);
  EXPECT_GT(halfway, 200);
  // 1.1 seconds after the tap the count has ended exactly on the stored amount, and its sound has
  // stopped with it.
  runSeconds(0.6f);
  EXPECT_EQ(text("TxtCash"), "200");
  EXPECT_FALSE(sound("Counting").isPlaying());
}

// ---------------------------------------------------------------- videos

TEST_F(ExtraItemADsTest, AHealthVideoHealsOnceWhenWatchedAndClosesTheOffer) {
  startMission1();
  setHealth(40);
  setCash(0);
  offers().healthAnimate_in();
  offers().HealthAdsByVedioAds();
  EXPECT_EQ(host().calls().back().method, "showRewardVideo");
  runSeconds(1);
  EXPECT_FLOAT_EQ(player().hitPoints, 40) << "nothing before the video is watched";
  EXPECT_TRUE(slidIn("HealthOffer"));
  // The first of two answers; videoWatched() sends the second before a frame has run, so both are
  // waiting together. The callback may run for one only: 40 becomes 50, not 60.
  host().answer(HostAnswerNames::kVideoSuccess);
  videoWatched();
  EXPECT_FLOAT_EQ(player().hitPoints, 50) << "one video, one refill";
  EXPECT_TRUE(slidIn("healthEquiped"));
  EXPECT_FALSE(slidIn("HealthOffer"));
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(cash(), 0);
}

TEST_F(ExtraItemADsTest, AHealthVideoAtFullHealthOnlyShowsTheNotice) {
  startMission1();
  setHealth(100);
  offers().healthAnimate_in();
  // Taken after the offer has opened, so the comparison covers only the video button. Full health
  // has to be noticed before the host is asked, or the player would watch a video for nothing.
  const size_t calls = host().callsMade();
  offers().HealthAdsByVedioAds();
  EXPECT_EQ(host().callsMade(), calls) << "no video asked for";
  EXPECT_TRUE(slidIn("healthFull"));
  EXPECT_FALSE(slidIn("HealthOffer"));
  EXPECT_EQ(timeScale(), 1);
}

struct HeldWeaponCase {
  const char* name;
  int heldAmmo;
  int heldMax;
  int heldAfter;
};

// The weapon is chosen when the answer arrives, not when the video is requested. The held gun goes
// from 20 to 26, or from 98 to its maximum of 100 instead of 104, and the gun in hand at the
// request keeps its 10. Once a video has been watched, even a partial refill shows the
// ammunition-taken notice.
TEST_F(ExtraItemADsTest, AWatchedAmmunitionVideoFillsTheWeaponInHandWhenTheAnswerComes) {
  for (const HeldWeaponCase& c : {HeldWeaponCase{"room for six", 20, 100, 26},
                                  HeldWeaponCase{"room for two", 98, 100, 100}}) {
    SCOPED_TRACE(c.name);
    startMission1();
    PlayerPref::CurrentGunIndex = firstGun();
    WeaponBehavior& asked = weaponAt(firstGun());
    asked.ammo = 10;
    asked.maxAmmo = 60;
    offers().BulletAnimate_in();
    offers().BulletAdsByVedioAds();
    // The player draws another gun before the answer comes.
    PlayerPref::CurrentGunIndex = secondGun();
    WeaponBehavior& held = weaponAt(secondGun());
    held.ammo = c.heldAmmo;
    held.maxAmmo = c.heldMax;
    videoWatched();
    EXPECT_EQ(held.ammo, c.heldAfter);
    EXPECT_EQ(asked.ammo, 10);
    EXPECT_TRUE(slidIn("AmmoEquiped"));
    EXPECT_FALSE(slidIn("BulletOffer"));
    EXPECT_EQ(timeScale(), 1);
  }
}

// Follows the same rule as a cash refill: 58 + 6 = 64 passes the maximum of 60, so the weapon is
// filled at once and the host is not called.
TEST_F(ExtraItemADsTest, AnAmmunitionVideoForAFullWeaponFillsItWithoutAVideo) {
  startMission1();
  PlayerPref::CurrentGunIndex = firstGun();
  WeaponBehavior& weapon = weaponAt(firstGun());
  weapon.ammo = 58;
  weapon.maxAmmo = 60;
  offers().BulletAnimate_in();
  const size_t calls = host().callsMade();
  offers().BulletAdsByVedioAds();
  EXPECT_EQ(host().callsMade(), calls);
  EXPECT_EQ(weapon.ammo, 60);
  EXPECT_TRUE(slidIn("MagazineFull"));
  EXPECT_FALSE(slidIn("BulletOffer"));
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(ExtraItemADsTest, AVideoNeverWatchedOrAnsweredAfterTheMissionGrantsNothing) {
  // Never watched.
  startMission1();
  setHealth(40);
  // This request stays pending through the two seconds, and the answer sent after the game-over
  // flag is set is meant for it.
  offers().HealthAdsByVedioAds();
  runSeconds(2);
  EXPECT_FLOAT_EQ(player().hitPoints, 40);

  // Watched once the mission has ended.
  PlayerPref::IsGameOver = true;
  videoWatched();
  EXPECT_FLOAT_EQ(player().hitPoints, 40);
  // The flag is a static, so it is put back by hand before the next mission starts.
  PlayerPref::IsGameOver = false;

  // Watched after the scene has gone: the weapon asked for is no more.
  startMission1();
  PlayerPref::CurrentGunIndex = firstGun();
  weaponAt(firstGun()).ammo = 10;
  offers().BulletAdsByVedioAds();
  // From here on the mission's objects are gone, so offers() and weaponAt() must not be called
  // again in this test.
  ASSERT_TRUE(engine.scenes().loadScene("Menu"));
  engine.runFrames(2);
  // Starts after the menu has loaded, so the lines counted below come from the late answer alone.
  LogCapture log;
  videoWatched();
  EXPECT_EQ(
      log.count("a video for ammunition was watched after its mission ended; nothing granted"), 1);
  // A reward that comes too late is an expected case, so it is logged below the warning level.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
}

struct GrenadeCase {
  const char* name;
  // How many times the host reports the video as watched for the single request made.
  int answers;
  bool leaveFirst;
  int after;
};

// A grenade goes into the store and needs no weapon or scene, so unlike ammunition it is still
// granted after the mission has been left. A second answer finds no waiting request, so the count
// goes from 2 to 3 and stops there.
TEST_F(ExtraItemADsTest, AGrenadeVideoStoresOneGrenadeOncePerWatchedVideo) {
  for (const GrenadeCase& c :
       {GrenadeCase{"never watched", 0, false, 2}, GrenadeCase{"watched", 1, false, 3},
        GrenadeCase{"answered twice", 2, false, 3},
        GrenadeCase{"answered after the mission", 1, true, 3}}) {
    SCOPED_TRACE(c.name);
    startMission1();
    prefs().setInt(StoredKeys::TotalGarnade, 2);
    // Only asks for the video; as the first row shows, the stored count stays at 2 until an answer
    // arrives.
    offers().rrrxxxxxxxxxxxx();
    if (c.leaveFirst) {
      ASSERT_TRUE(engine.scenes().loadScene("Menu"));
      engine.runFrames(2);
    }
    for (int i = 0; i < c.answers; ++i) {
      videoWatched();
    }
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalGarnade), c.after);
    // Only the store was set to 2 beforehand, so the static can be compared only after a grant has
    // updated it.
    if (c.answers > 0) {
      EXPECT_EQ(PlayerPref::TotalGrenade, c.after);
    }
  }
}

// ---------------------------------------------------------------- the offers and game time

TEST_F(ExtraItemADsTest, AnOpenOfferHoldsGameTimeAndTheLastOneClosedLetsItRun) {
  startMission1();
  offers().healthAnimate_in();
  EXPECT_TRUE(slidIn("HealthOffer"));
  EXPECT_EQ(timeScale(), 0);
  offers().healthAnimate_out();
  EXPECT_FALSE(slidIn("HealthOffer"));
  EXPECT_EQ(timeScale(), 1);

  offers().BulletAnimate_in();
  EXPECT_EQ(timeScale(), 0);
  offers().bulletAnimate_out();
  EXPECT_EQ(timeScale(), 1);

  // Not enough cash: the health offer makes way for the not-enough-cash panel.
  offers().healthAnimate_in();
  // One panel closes and the other opens in the same call, and the hold on game time has to pass
  // between them: the scale is still 0 afterwards and returns to 1 only when this second panel
  // closes.
  offers().Lackofcashw();
  EXPECT_FALSE(slidIn("HealthOffer"));
  EXPECT_TRUE(slidIn("Lackofcash"));
  EXPECT_EQ(timeScale(), 0);
  offers().lackofcash_out();
  EXPECT_FALSE(slidIn("Lackofcash"));
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(ExtraItemADsTest, TheOffersLeaveThePauseAndTheEndPanelsTheirStoppedTime) {
  startMission1();
  // Opened while paused: nothing opens.
  manager().Pause();
  offers().healthAnimate_in();
  EXPECT_FALSE(slidIn("HealthOffer"));
  manager().Resume();
  EXPECT_EQ(timeScale(), 1);

  // Paused while open: closing the offer leaves the pause in force.
  offers().BulletAnimate_in();
  // Two holders now stop the time, the offer and the pause. Closing the offer gives up only its
  // own hold, and Resume() releases the other.
  manager().Pause();
  offers().bulletAnimate_out();
  EXPECT_EQ(timeScale(), 0);
  manager().Resume();

  // After the mission has ended: no offer, no purchase, time stays stopped.
  setCash(500);
  setHealth(50);
  manager().GameOver();
  ASSERT_EQ(timeScale(), 0);
  // Read after GameOver(), so any change the end of the mission makes to the store is not mistaken
  // for a purchase.
  const int paid = cash();
  offers().healthAnimate_in();
  offers().useButon_health();
  // Closing an offer that never opened must not start the time again behind the end panel.
  offers().healthAnimate_out();
  EXPECT_FALSE(slidIn("HealthOffer"));
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(cash(), paid);
  EXPECT_FLOAT_EQ(player().hitPoints, 50);
}

TEST_F(ExtraItemADsTest, AnOpenOfferKeepsTheKeyboardAndPadFocusOnItsOwnButtons) {
  startMission1();
  setHealth(50);
  setCash(100);
  offers().healthAnimate_in();
  // Lets the offer settle before the focus list is read; frames still run although game time is
  // stopped.
  engine.runFrames(30);
  UiFocus& focus = *engine.service<UiFocus>();
  const std::string offer = "/GP_Manager/Canvas/HealthOffer/";
  Selectable* buy = nullptr;
  for (Selectable* widget : focus.reachableWidgets()) {
    // rfind with position 0 tests whether the path starts with the offer's path. The slash at the
    // end of the prefix keeps out a sibling whose name merely begins with HealthOffer.
    EXPECT_EQ(widget->object().path().rfind(offer, 0), 0u)
        << widget->object().path() << " is reachable behind the offer";
    if (widget->object().path() == offer + "Window/BtnCash") {
      buy = widget;
    }
  }
  // Also catches an empty list, for which the loop above would have checked nothing.
  ASSERT_NE(buy, nullptr);
  focus.select(buy);
  // Submitting the focused button must do the same as a tap: 100 cash is spent and health goes
  // from 50 to 60.
  EXPECT_TRUE(focus.submit());
  EXPECT_EQ(cash(), 0);
  EXPECT_FLOAT_EQ(player().hitPoints, 60);
}

}  // namespace
}  // namespace rl::test
