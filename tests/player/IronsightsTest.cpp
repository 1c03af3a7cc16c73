/*
 * Checks how the aiming component turns stance, zoom control, weapon state and settings into field
 * of view, turning speed, gun position, bob amounts, noise and sounds. The tests write plain
 * fields on the fixture's objects, step frames, then read aim, the cameras, the bobs or the M4's
 * transform. Decisions such as aimed and nextFov can be read after a frame or two, while eased
 * values get a second or more to settle. Table tests reuse one rig, so what one row leaves behind
 * is where the next begins.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "player/AimingFixture.h"

namespace rl::test {
namespace {

using IronsightsTest = AimingFixture;

TEST_F(IronsightsTest, TheFieldOfViewAndTheTurningSpeedFollowTheAimTheScopeAndTheStance) {
  struct Case {
    const char* label;
    int weapon;
    bool sprinting;
    float inputX;
    bool aiming;
    bool scoped;
    int scopeFov;
    bool deadzone;
    float fov;
    float turningSpeed;
  };
  // This and the player's setting below add up to 5.5, the turning speed expected in each case
  // outside the scope.
  look->sensitivity = 4;
  PlayerPref::Sensitivity = 1.5f;
  // Cases run in order: a scope wider than 25 keeps the turning speed of the case before.
  const Case cases[] = {
      {"walking", 3, false, 0, false, false, 15, false, 75, 5.5f},
      {"sprinting forward", 3, true, 0, false, false, 15, false, 85, 5.5f},
      {"sprinting at a slant", 3, true, 0.8f, false, false, 15, false, 75, 5.5f},
      {"aiming the M4", 3, false, 0, true, false, 15, false, 48, 5.5f},
      {"aiming the M4 with deadzone aiming", 3, false, 0, true, false, 15, true, 52, 5.5f},
      {"sprinting, then aiming", 3, true, 0, true, false, 15, false, 48, 5.5f},
      {"the Sniper scoped at 12", 2, false, 0, true, true, 12, false, 12, 0.3f},
      {"the Sniper scoped wider than 25", 2, false, 0, true, true, 40, false, 40, 0.3f},
      {"the Sniper scoped at 25", 2, false, 0, true, true, 25, false, 25, 1.0f},
      {"the Sniper out of the scope", 2, false, 0, false, false, 25, false, 75, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    inHand(c.weapon);
    walker->sprintActive = c.sprinting;
    walker->inputY = 1;
    walker->inputX = c.inputX;
    vitals->zoomed = c.aiming;
    PlayerPref::IsZoom = c.scoped;
    PlayerPref::Fov = c.scopeFov;
    aim->dzAiming = c.deadzone;
    // The view starts where the case before left it. Neighbouring rows have different targets, so
    // from the second row on the change can be caught in progress.
    const float before = camera->fieldOfView;
    runFrames(3);
    if (before != c.fov) {
      EXPECT_GT(std::abs(before - camera->fieldOfView), 0.1f) << "under way";
      EXPECT_GT(std::abs(camera->fieldOfView - c.fov), 0.1f) << "not there at once";
    }
    runSeconds(2);
    // The target is exact at once, but the camera only approaches it, so the next check needs a
    // tolerance.
    EXPECT_FLOAT_EQ(aim->nextFov, c.fov);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.05f);
    EXPECT_FLOAT_EQ(weaponCamera->fieldOfView, camera->fieldOfView - 20);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, c.turningSpeed);
  }
}

TEST_F(IronsightsTest, RaisingTheSightsIsQuickerThanLoweringThem) {
  vitals->zoomed = true;
  runSeconds(2);
  // The smaller value is the quicker one: 0.09 for raising, and twice that from the first frame of
  // lowering.
  EXPECT_FLOAT_EQ(aim->FovSmoothSpeed, 0.09f);
  vitals->zoomed = false;
  runFrames(1);
  EXPECT_FLOAT_EQ(aim->FovSmoothSpeed, 0.18f);
}

TEST_F(IronsightsTest, EachConditionAloneKeepsTheGunOutOfTheSights) {
  struct Case {
    const char* label;
    // Runs inside the loop, after the reset, so now() in a row means the moment that row runs and
    // not the moment the table was built.
    std::function<void()> arrange;
    bool aimed;
  };
  Animation& gunClips = *m4().object().component<Animation>();
  const Case cases[] = {
      {"nothing in the way", [] {}, true},
      {"the zoom control let go", [&] { vitals->zoomed = false; }, false},
      {"at 1 hit point", [&] { vitals->hitPoints = 1; }, false},
      {"drawn 0.3 s ago", [&] { weapons->switchTime = now() - 0.3f; }, false},
      {"reloading", [&] { aim->reloading = true; }, false},
      {"the ready motion half through",
       [&] {
         gunClips.Play("Ready");
         gunClips.state("Ready")->time = 5;
       },
       false},
      {"the ready motion just begun",
       [&] {
         gunClips.Play("Ready");
         gunClips.state("Ready")->time = 1;
       },
       true},
      {"the empty hands", [&] { inHand(0); }, false},
      {"the closing step of a shell reload", [&] { m4().reloadLastStartTime = now() - 0.5f; },
       false},
      {"a block right after a blow",
       [&] {
         m4().zoomIsBlock = true;
         m4().fireRate = 10;
         m4().shootStartTime = now();
       },
       false},
      {"striking from the block",
       [&] {
         m4().zoomIsBlock = true;
         // The blow is set up exactly as in the row before; shootFromBlock alone turns the result
         // from lowered to aimed.
         m4().shootFromBlock = true;
         m4().fireRate = 10;
         m4().shootStartTime = now();
       },
       true},
      {"a backstab possible, the zoom control let go",
       [&] {
         vitals->zoomed = false;
         // A possible backstab raises the aim by itself, with the zoom control released.
         aim->canBackstab = true;
       },
       true},
      {"a backstab possible while striking",
       [&] {
         vitals->zoomed = false;
         aim->canBackstab = true;
         m4().shooting = true;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Puts the M4 back in hand and restores a state in which aiming is allowed, so that a row
    // fails to aim only for its own reason. A new row that changes another field needs that field
    // reset here too.
    inHand(3);
    vitals->hitPoints = 100;
    vitals->zoomed = true;
    aim->reloading = false;
    aim->canBackstab = false;
    gunClips.Stop();
    // Like shootStartTime below, -16 lies far enough back that no reload or blow counts as recent.
    m4().reloadLastStartTime = -16;
    m4().zoomIsBlock = false;
    m4().shootFromBlock = false;
    m4().shootStartTime = -16;
    m4().shooting = false;
    // Must come after the reset, which would otherwise overwrite what the row arranges.
    c.arrange();
    runFrames(1);
    EXPECT_EQ(aim->aimed, c.aimed);
    EXPECT_EQ(walker->zoomSpeed, c.aimed) << "the walker moves at aiming speed";
    EXPECT_FLOAT_EQ(aim->nextFov, c.aimed ? 48.0f : 75.0f);
  }
}

TEST_F(IronsightsTest, AReloadEndsTheAimAndTheSightsSoundsPlayOnceEachWay) {
  vitals->zoomed = true;
  runFrames(2);
  ASSERT_TRUE(aim->aimed);
  EXPECT_EQ(count(playingSounds(), "sights_up"), 1);
  runSeconds(0.3f);
  EXPECT_EQ(count(playingSounds(), "sights_up"), 1) << "once, not every frame";

  aim->reloading = true;  // the weapon's reload starts
  runFrames(1);
  // The zoom control is still held, so the reload alone ends the aim.
  EXPECT_FALSE(aim->aimed);
  EXPECT_FLOAT_EQ(aim->nextFov, 75);
  EXPECT_EQ(count(playingSounds(), "sights_down"), 1);
  runSeconds(0.3f);
  EXPECT_EQ(count(playingSounds(), "sights_down"), 1);

  // With the sound setting off nothing plays; in slow motion the sounds slow with time.
  aim->reloading = false;
  PlayerPref::IsSoundOn = false;
  // A full second lets the earlier sounds run out, so an empty list also shows that raising the
  // sights again stayed silent.
  runSeconds(1);
  EXPECT_TRUE(aim->aimed);
  EXPECT_TRUE(playingSounds().empty());
  PlayerPref::IsSoundOn = true;
  // Set before the sights go down, because the pitch checked below has to reflect the time scale
  // at the moment the sound plays.
  engine.time().timeScale = 0.5f;
  vitals->zoomed = false;
  runFrames(1);
  EXPECT_EQ(count(playingSounds(), "sights_down"), 1);
  EXPECT_FLOAT_EQ(sounds->pitch, 0.5f);
}

TEST_F(IronsightsTest, TheGunSitsAtItsHipSightSprintAndBackstabPositions) {
  struct Case {
    const char* label;
    bool aiming;
    bool sprinting;
    bool deadzone;
    bool backstab;
    // Added to the height: the hip's -0.1 with -0.4 gives the -0.5 of the last row.
    float switchMove;
    // The kick-back is already included in z. From the hip 0.2 - 0.025 gives 0.175; deadzone
    // aiming keeps the hip's x and y but uses the aimed kick-back, so 0.2 - 0.0175 gives 0.1825.
    Vec3 expected;
  };
  // The kick-back depth rests at the weapon's: -0.025 from the hip, -0.0175 aimed.
  const Case cases[] = {
      {"from the hip", false, false, false, false, 0, {0.12f, -0.1f, 0.175f}},
      {"aimed", true, false, false, false, 0, {0, -0.05f, 0.1325f}},
      {"sprinting", false, true, false, false, 0, {0.2f, -0.2f, 0.075f}},
      {"aimed with deadzone aiming", true, false, true, false, 0, {0.12f, -0.1f, 0.1825f}},
      {"a backstab possible", false, false, false, true, 0, {0.05f, -0.15f, 0.2825f}},
      {"lowered for a switch", false, false, false, false, -0.4f, {0.12f, -0.5f, 0.175f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vitals->zoomed = c.aiming;
    walker->sprintActive = c.sprinting;
    walker->inputY = c.sprinting ? 1.0f : 0.0f;
    aim->dzAiming = c.deadzone;
    aim->canBackstab = c.backstab;
    aim->switchMove = c.switchMove;
    // The gun glides between positions, so each row gets two seconds to arrive.
    runSeconds(2);
    const Vec3 at = m4().transform().localPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  }
}

TEST_F(IronsightsTest, TheBobAmountsMoveTowardTheStancesAndTheSideBobTakesTwoSteps) {
  struct Case {
    const char* label;
    bool aiming, sprinting, crouched, prone, swimming;
    BobAmounts expected;
    // Half the step speed in each row, 12 giving 6 and 19 giving 9.5, so one swing to the side and
    // back spans two steps.
    float horizontalSpeed;
  };
  // The two aiming rows share their five amounts but not their speed, 8 when crouched and 4 in
  // water: aiming decides the amounts, the stance still decides the speed.
  const Case cases[] = {
      {"walking", false, false, false, false, false, {0.05f, 0.11f, 0.0175f, 0.01f, 0.01f, 12}, 6},
      {"crouched", false, false, true, false, false, {0.075f, 0.11f, 0.025f, 0.055f, 0.055f, 8}, 4},
      {"prone", false, false, false, true, false, {0.25f, 0.075f, 0.04f, 0.03f, 0.1f, 8}, 4},
      {"aiming", true, false, true, false, false, {0.016f, 0.0075f, 0.001f, 0.008f, 0.008f, 8}, 4},
      {"aiming in water",
       true,
       false,
       false,
       false,
       true,
       {0.016f, 0.0075f, 0.001f, 0.008f, 0.008f, 4},
       2},
      {"sprinting",
       false,
       true,
       false,
       false,
       false,
       {0.135f, 0.16f, 0.12f, 0.075f, 0.075f, 19},
       9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vitals->zoomed = c.aiming;
    walker->sprintActive = c.sprinting;
    walker->crouched = c.crouched;
    walker->prone = c.prone;
    walker->swimming = c.swimming;
    // Amounts move by the frame time each frame, which is one unit a second. The widest gap
    // between neighbouring rows, 0.25 down to 0.016 from prone to aiming, closes in under a
    // quarter of a second, so exact values can be expected.
    runSeconds(1);
    EXPECT_FLOAT_EQ(horizontalBob->bobbingAmount, c.expected.horizontal);
    EXPECT_FLOAT_EQ(verticalBob->bobbingAmount, c.expected.vertical);
    EXPECT_FLOAT_EQ(verticalBob->pitchingAmount, c.expected.pitch);
    EXPECT_FLOAT_EQ(verticalBob->rollingAmount, c.expected.roll);
    EXPECT_FLOAT_EQ(verticalBob->yawingAmount, c.expected.yaw);
    EXPECT_FLOAT_EQ(verticalBob->bobbingSpeed, c.expected.speed);
    EXPECT_FLOAT_EQ(horizontalBob->bobbingSpeed, c.horizontalSpeed);
  }

  // From sprinting back to walking the amounts ease down by the frame time, not at once.
  walker->sprintActive = false;
  runFrames(1);
  EXPECT_NEAR(verticalBob->bobbingAmount, 0.16f - kFrame, 1e-4f);
  // The speed has no easing and drops from 19 to 12 in the same frame in which the amounts have
  // only begun to move.
  EXPECT_FLOAT_EQ(verticalBob->bobbingSpeed, 12);
}

TEST_F(IronsightsTest, TheNoiseBobWandersSmoothlyAndRestsAtOneWithoutNoise) {
  float lowest = 10;
  float highest = -10;
  float largestStep = 0;
  // Starts from the current value so that the first difference is a true one-frame step.
  float last = aim->perlinHeight;
  for (int frame = 0; frame < 600; ++frame) {
    runFrames(1);
    lowest = std::min(lowest, aim->perlinHeight);
    highest = std::max(highest, aim->perlinHeight);
    largestStep = std::max(largestStep, std::abs(aim->perlinHeight - last));
    last = aim->perlinHeight;
  }
  // Walking: half the bob is the noise's (scale 2), so it stays within 0.5..1.5.
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest - lowest, 0.1f) << "it wanders";
  EXPECT_LT(largestStep, 0.05f) << "smoothly";

  // The gun's share of the noise bob is the weapon's, by stance.
  m4().perlinBobAmts = {0.3f, 0.6f, 1, 1, 1};
  runFrames(1);
  EXPECT_FLOAT_EQ(aim->weaponPerlinAmt, 0.3f);
  vitals->zoomed = true;
  runFrames(1);
  EXPECT_FLOAT_EQ(aim->weaponPerlinAmt, 0.6f);

  aim->usePerlinNoise = false;
  runFrames(1);
  // The sights are still up with a share of 0.6, so a 1 here can only come from switching the
  // noise off.
  EXPECT_EQ(aim->weaponPerlinAmt, 1);
  EXPECT_EQ(aim->perlinHeight, 1);
  EXPECT_EQ(aim->perlinWidth, 1);
  EXPECT_EQ(aim->camBobPerlinAmt, Vec3(1));
}

TEST_F(IronsightsTest, ANoiseTableShortOfAStanceIsNamedOnceAndThatStanceGetsNoNoise) {
  SceneObject& o = engine.createObject("Aim");
  // Kept inactive while the component is added, so the table can be emptied before the component
  // first runs.
  o.setActive(false);
  Ironsights& sights = o.addComponent<Ironsights>();
  sights.perlinScales = {};
  // Has to exist before the object is activated, or a message given on activation would be missed.
  LogCapture log;
  o.setActive(true);
  runFrames(5);
  EXPECT_TRUE(log.contains("Ironsights on /Aim: perlinScales has 0 entries"));
  // Five frames have run, so a complaint repeated each frame would show up as more than one line.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(sights.perlinHeight, 1);
}

}  // namespace
}  // namespace rl::test
