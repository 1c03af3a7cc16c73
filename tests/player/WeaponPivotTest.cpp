/*
 * Feeds scripted input to the aiming rig frame by frame and checks how the gun's turn inside a
 * limited box and the view's turn share the look input. Inside the box the gun moves and the view
 * holds still; at the edge the view takes over. Further tests cover what suspends this mode
 * (sights, sprint, third person) and whether it comes back afterwards. The last part follows the
 * pivot's step, jump and landing animations.
 */
#include <gtest/gtest.h>

#include "player/AimingFixture.h"

namespace rl::test {
namespace {

class WeaponPivotTest : public AimingFixture {
 protected:
  // The turn is split over two objects: yaw sits on the pivot and pitch on the aim object. Both
  // are read as signed angles, so an upward tilt compares as -4.
  float pivotYaw() const { return signedAngle(pivot->transform().localEulerAngles().y); }
  float aimPitch() const { return signedAngle(aimObject->transform().localEulerAngles().x); }
  /// Deadzone looking on with the M4's box: 5 degrees each side, 4 up and 3 down.
  void deadzoneLooking() {
    // While noDeadzoneAiming is set the pivot forbids this mode, so it is cleared before the mode
    // is switched on.
    pivot->noDeadzoneAiming = false;
    pivot->deadzoneLooking = true;
    m4().horizontalDZ = 5;
    m4().verticalDZUpper = 4;
    m4().verticalDZLower = 3;
    runFrames(1);  // the look hands its input to the gun from the next frame
  }
};

TEST_F(WeaponPivotTest, TheGunTurnsInsideItsBoxAndTheViewTurnsByTheRestAtTheEdge) {
  deadzoneLooking();
  // Where the pivot point is on the bob (the frame the pivot turns in).
  const Transform& bob = *pivot->transform().parent();
  // Positions are taken relative to the bob, so a movement of the bob itself does not count as a
  // turn of the gun.
  const auto onBob = [&](const Transform& t) { return bob.inverseTransformPoint(t.position()); };
  const Vec3 point = onBob(pivot->pivot->transform());
  const Vec3 gunBefore = onBob(m4().transform());
  input->lookX = 1;  // one degree a frame
  runFrames(3);
  EXPECT_NEAR(pivotYaw(), 3, 0.01f);
  EXPECT_FLOAT_EQ(look->rotationX, 0) << "inside the box the view holds still";
  EXPECT_TRUE(look->dzAiming);
  EXPECT_TRUE(sway->dzAiming);
  // The gun turned about its pivot point: the point stays, the gun swung right.
  EXPECT_NEAR(glm::length(onBob(pivot->pivot->transform()) - point), 0, 1e-5f);
  EXPECT_GT(onBob(m4().transform()).x - gunBefore.x, 1e-3f);

  // Of these ten frames about two carry the gun from 3 to its limit of 5. The remaining ones turn
  // the view by 4 degrees each, about 32 in all, so the lower bound of 16 below leaves ample
  // slack.
  runFrames(10);
  EXPECT_NEAR(pivotYaw(), 5, 1e-3f) << "the gun stops at the edge";
  // Past the edge the view turns by the look input at the turning speed (4 a frame).
  const float yaw = look->rotationX;
  EXPECT_GT(yaw, 4 * 4.0f);
  runFrames(1);
  EXPECT_FLOAT_EQ(look->rotationX, yaw + 4);

  // Upward the box is 4 degrees, downward 3.
  input->lookX = 0;
  input->lookY = 1;
  // At one degree a frame, four frames reach the upper limit. Looking up gives the gun a negative
  // pitch but raises the view's rotationY.
  runFrames(10);
  EXPECT_NEAR(aimPitch(), -4, 1e-3f);
  const float pitch = look->rotationY;
  runFrames(1);
  EXPECT_FLOAT_EQ(look->rotationY, pitch + 4);
  input->lookY = -1;
  // From -4 down to 3 is seven degrees, so fifteen frames are more than enough to reach the lower
  // limit.
  runFrames(15);
  EXPECT_NEAR(aimPitch(), 3, 1e-3f);
}

TEST_F(WeaponPivotTest, RaisingTheSightsHandsTheGunsTurnToTheViewAndLoweringThemGivesItBack) {
  deadzoneLooking();
  input->lookX = 1;
  runFrames(3);
  input->lookX = 0;
  // A frame without input lets the last turn arrive before yaw and view are read as the starting
  // values.
  runFrames(1);
  const float turned = pivotYaw();
  ASSERT_NEAR(turned, 3, 0.01f);
  const float viewYaw = look->rotationX;

  vitals->zoomed = true;
  runFrames(3);
  EXPECT_FALSE(pivot->deadzoneLooking);
  // dzAimState marks that the sights interrupted deadzone looking. It is set while they are up and
  // cleared once the mode has been given back.
  EXPECT_TRUE(pivot->dzAimState);
  // The gun's 3 degrees move into the view while the pivot returns to zero, so the sum of the two
  // stays the same.
  EXPECT_NEAR(look->rotationX, viewYaw + turned, 1e-3f) << "the aim point does not jump";
  EXPECT_NEAR(pivotYaw(), 0, 0.01f);
  EXPECT_FALSE(look->dzAiming);

  vitals->zoomed = false;
  runFrames(3);
  EXPECT_TRUE(pivot->deadzoneLooking);
  EXPECT_FALSE(pivot->dzAimState);
}

TEST_F(WeaponPivotTest, TheDeadzoneControlTogglesLookingOutsideTheSightsWhereItIsAllowed) {
  // The control is down for one frame and up for the next, so a call counts as a single press and
  // a later call can toggle again.
  const auto pressDeadzone = [&] {
    input->deadzonePress = true;
    runFrames(1);
    input->deadzonePress = false;
    runFrames(1);
  };
  pressDeadzone();
  EXPECT_FALSE(pivot->deadzoneLooking) << "the pivot forbids it";
  pivot->noDeadzoneAiming = false;
  pressDeadzone();
  EXPECT_TRUE(pivot->deadzoneLooking);
  pressDeadzone();
  EXPECT_FALSE(pivot->deadzoneLooking);
  vitals->zoomed = true;
  pressDeadzone();
  EXPECT_FALSE(pivot->deadzoneLooking) << "not in the sights";
  vitals->zoomed = false;
  look->thirdPerson = true;
  // The flag is forced on directly, without a press, to show that third person clears it within
  // one frame.
  pivot->deadzoneLooking = true;
  runFrames(1);
  EXPECT_FALSE(pivot->deadzoneLooking) << "nor in third person";
}

TEST_F(WeaponPivotTest, SprintingSuspendsDeadzoneLookingUntilTheWeaponHasRecovered) {
  deadzoneLooking();
  walker->sprintActive = true;
  runFrames(2);
  EXPECT_FALSE(pivot->deadzoneLooking);
  EXPECT_TRUE(pivot->dzSprintState);
  walker->sprintActive = false;
  // The wait starts from this moment and lasts 0.4 + 0.1 = 0.5 s. After 0.3 s the mode must still
  // be off; after 0.7 s it must be back.
  m4().recoveryTime = now();  // recoveryTimeAmt 0.4 + 0.1
  runSeconds(0.3f);
  EXPECT_FALSE(pivot->deadzoneLooking);
  runSeconds(0.4f);
  EXPECT_TRUE(pivot->deadzoneLooking);
  EXPECT_FALSE(pivot->dzSprintState);
}

TEST_F(WeaponPivotTest, WithoutDeadzoneLookingTheGunEasesBackToRest) {
  deadzoneLooking();
  input->lookX = 1;
  // Four degrees stay inside the limit of five, so the view has not turned yet and its yaw of 0 is
  // the value to keep.
  runFrames(4);
  input->lookX = 0;
  pivot->deadzoneLooking = false;
  runSeconds(2);
  EXPECT_NEAR(pivotYaw(), 0, 0.01f);
  EXPECT_FALSE(look->dzAiming);
  EXPECT_NEAR(look->rotationX, 0, 1e-4f) << "not aimed: the view keeps its own yaw";
}

TEST_F(WeaponPivotTest, EachStepPlaysTheStepMotionOnceWhileThePivotIsOn) {
  m4().pivotBobSpeed = 1.5f;
  walker->moving = true;
  walker->inputY = 0.8f;
  bobAnim->clips[0].length = 100;  // no wrapping: a rewind is a restart
  int restarts = 0;
  float last = 0;
  bool wasPlaying = false;
  const int stepsBefore = verticalBob->stepCount;
  for (int frame = 0; frame < 300; ++frame) {
    runFrames(1);
    const AnimationState* vert = bobAnim->state("WeaponPivotVert");
    // A restart shows in two ways: the motion was not playing a frame ago, or its time has jumped
    // back. The second catches a step that begins while the previous motion still runs.
    if (vert->enabled && (!wasPlaying || vert->time < last)) {
      ++restarts;
    }
    wasPlaying = vert->enabled;
    last = vert->time;
  }
  const int steps = verticalBob->stepCount - stepsBefore;
  EXPECT_GE(steps, 4);
  EXPECT_EQ(restarts, steps);
  // The playing speed is pivotBobSpeed times the forward input, here 1.2.
  EXPECT_FLOAT_EQ(bobAnim->state("WeaponPivotVert")->speed, 1.5f * 0.8f);

  pivot->setEnabled(false);
  // The 100 s clip would still be running from the last step, so it is stopped; if it plays later,
  // a new step must have started it.
  bobAnim->Stop();
  runSeconds(2);
  EXPECT_GT(verticalBob->stepCount - stepsBefore, steps) << "still stepping";
  EXPECT_FALSE(bobAnim->IsPlaying("WeaponPivotVert"));
}

TEST_F(WeaponPivotTest, JumpAndLandingMotionsPlayAtTheirSpeedWhenTheWalkerHasThem) {
  pivot->animSpeed = 1.25f;
  pivot->PlayJumpAnim();
  EXPECT_TRUE(bobAnim->IsPlaying("WeaponPivotJump"));
  EXPECT_FLOAT_EQ(bobAnim->state("WeaponPivotJump")->speed, 1.25f);
  pivot->PlayLandAnim();
  EXPECT_TRUE(bobAnim->IsPlaying("WeaponPivotLand"));

  // The landing motion is still playing and would hide the result of the next two calls.
  bobAnim->Stop();
  walker->jumpingAnims = false;
  pivot->PlayJumpAnim();
  pivot->PlayLandAnim();
  EXPECT_FALSE(bobAnim->isPlaying());
}

TEST_F(WeaponPivotTest, DeadzoneZoomingFreesTheAimOnlyForWideSights) {
  pivot->noDeadzoneAiming = false;
  pivot->ToggleDeadzoneZooming();
  EXPECT_TRUE(pivot->deadzoneZooming);
  vitals->zoomed = true;
  runFrames(3);
  EXPECT_TRUE(pivot->deadzoneLooking) << "the M4's sights (48) are wider than 15";
  EXPECT_TRUE(aim->dzAiming);
  EXPECT_TRUE(vitals->dzAiming);
  // 52 is four degrees more than the M4's own 48.
  EXPECT_FLOAT_EQ(aim->nextFov, 52) << "deadzone aiming keeps a wider view";

  // 12 lies below the limit of 15, so the aim is locked again within a frame. Lowering the sights
  // afterwards does not switch deadzone looking back on.
  m4().zoomFOV = 12;
  runFrames(1);
  EXPECT_FALSE(pivot->deadzoneLooking);
  EXPECT_FALSE(aim->dzAiming);
  vitals->zoomed = false;
  runFrames(1);
  EXPECT_FALSE(pivot->deadzoneLooking);
}

}  // namespace
}  // namespace rl::test
