/*
 * Sets the walker's and the input's fields by hand, runs the engine until the result has settled,
 * and reads back the clips, offsets, scales and renderers of the player's body model and its
 * shadow. The rows of a table share one scene, so a row starts from the state the row before left
 * behind and has to write each field it depends on. Offsets and scales are approached over time,
 * which is why the runs last from half a second to three seconds before anything is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/PlayerViewFixture.h"

namespace rl::test {
namespace {

using VisibleBodyTest = PlayerViewFixture;

/// What the walker reports for one movement state.
struct Movement {
  // Rows fill these fields by position, so their order matters. The defaults describe a player
  // standing on the ground, and a row stops at the last field it changes.
  const char* label;
  float inputX = 0;
  float inputY = 0;
  bool crouched = false;
  bool sprinting = false;
  bool grounded = true;
  bool swimming = false;
};

TEST_F(VisibleBodyTest, TheMovementStateChoosesTheClipAndItsSpeedOnBodyAndShadow) {
  struct Case {
    Movement movement;
    const char* clip;
    // The sign gives the direction of play: walking backward runs the walk clip at -1.27, and half
    // input forward gives 0.5 * 1.27 = 0.635. Side steps have a clip for each side, so their speed
    // stays positive.
    float speed;
  };
  // The swimming row leaves grounded true and still expects the jump clip, so swimming has to win
  // over the ground check.
  const Case cases[] = {
      {{"walking backward", 0, -1}, "walk", -1.27f},
      {{"walking forward", 0, 0.5f}, "walk", 0.5f * 1.27f},
      {{"sprinting", 0, 1, false, true}, "run", 2},
      {{"sprinting backward", 0, -1, false, true}, "run", -2},
      {{"stepping right", 1, 0}, "straferight", 1.27f},
      {{"stepping left while sprinting", -1, 0, false, true}, "strafeleft", 2 * 1.27f},
      {{"crouched, stepping left", -1, 0, true}, "crouchstrafeleft", 1.27f},
      {{"crouched, walking backward", 0, -1, true}, "crouchwalk", -0.84f},
      {{"in the air", 0, 1, false, false, false}, "jump", 0.3f},
      {{"swimming", 0, 1, false, false, true, true}, "jump", 0.3f},
  };
  for (const Case& c : cases) {
    const Movement& m = c.movement;
    SCOPED_TRACE(m.label);
    // The walker lives on from row to row, so all six fields are written, or a crouch from one row
    // would leak into the next.
    walker->inputX = m.inputX;
    walker->inputY = m.inputY;
    walker->crouched = m.crouched;
    walker->sprintActive = m.sprinting;
    walker->grounded = m.grounded;
    walker->swimming = m.swimming;
    runSeconds(0.5f);
    EXPECT_EQ(std::string(visibleBody->currentAnim), c.clip);
    // Body and shadow have separate Animation components, and both must play the same clip at the
    // same speed.
    for (Animation* anim : {bodyAnim, shadowAnim}) {
      EXPECT_TRUE(anim->IsPlaying(c.clip));
      EXPECT_FLOAT_EQ(anim->state(c.clip)->speed, c.speed);
    }
  }
}

TEST_F(VisibleBodyTest, StandingStillPlaysTheIdleOfTheStanceOrStepsRoundWhileTurning) {
  struct Case {
    bool crouched;
    // Positive turns right and negative turns left, and the turn borrows the side-step clip of
    // that side and stance.
    float lookX;
    const char* clip;
  };
  const Case cases[] = {
      {false, 0, "idle2"},
      {true, 0, "crouchidle"},
      {false, 1, "straferight"},
      {true, -1, "crouchstrafeleft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    walker->crouched = c.crouched;
    input->lookX = c.lookX;
    runSeconds(0.5f);
    EXPECT_EQ(std::string(visibleBody->currentAnim), c.clip);
    EXPECT_TRUE(bodyAnim->IsPlaying(c.clip));
    EXPECT_TRUE(shadowAnim->IsPlaying(c.clip));
  }
  // The last row leaves the player crouched and turning left, so both are undone before the return
  // to the standing idle is checked.
  input->lookX = 0;
  walker->crouched = false;
  runSeconds(0.5f);
  EXPECT_EQ(std::string(visibleBody->currentAnim), "idle2") << "the turn eases off";
  EXPECT_NEAR(visibleBody->modelRightMod, visibleBody->idleRight, 0.01f);
}

TEST_F(VisibleBodyTest, WhileWalkingTheShadowKeepsToTheBodysPlaceInTheClip) {
  walker->inputY = -1;
  runSeconds(0.4f);
  // Only the shadow is thrown back; the body keeps its time, and a single frame must be enough to
  // bring the shadow to it.
  shadowAnim->state("walk")->time = 0.1f;  // out of step
  runFrames(1);
  // Normalized time is a fraction of the clip, so the tolerance is three hundredths of its length.
  EXPECT_NEAR(shadowAnim->normalizedTime("walk"), bodyAnim->normalizedTime("walk"), 0.03f);
}

TEST_F(VisibleBodyTest, TheModelStandsBelowAndBehindThePlayerTurnedByItsOffset) {
  // A quarter turn puts the player's forward on world X, so an offset applied along world axes
  // instead of the player's own would fail below.
  player->transform().setRotation(quatFromEuler({0, 90, 0}));
  runSeconds(3);
  const Vec3 p = body->transform().position();
  // First person: 1.8 below the player's origin, 0.35 back along the player's forward
  // (+X here) and the idle side offset along the player's right (-Z).
  EXPECT_NEAR(p.y, playerStart.y - visibleBody->modelUpFP, 1e-3f);
  // The drop is stored as a positive number and subtracted, while the forward offset carries its
  // own sign and is added: 0.35 back is -0.35.
  EXPECT_NEAR(p.x, playerStart.x + visibleBody->modelForward, 1e-3f);
  EXPECT_NEAR(p.z, playerStart.z - visibleBody->idleRight, 1e-3f);
  const Vec3 f = body->transform().forward();
  // The arc tangent of x over z is the yaw measured from +Z towards +X, so the expected value is
  // the player's 90 degrees plus the model's own offset.
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 90 + visibleBody->idleAngle, 0.5f);
  EXPECT_NEAR(body->transform().localScale().x, visibleBody->modelStandScale, 1e-3f);

  walker->crouched = true;
  runSeconds(3);
  EXPECT_NEAR(body->transform().localScale().x, visibleBody->modelCrouchScale, 1e-3f);
  EXPECT_NEAR(body->transform().position().y, playerStart.y - visibleBody->modelUpCrouchFP, 1e-3f);
}

TEST_F(VisibleBodyTest, FirstPersonShowsTheLegsAndAShadowOnlyBodyThirdPersonTheWholeBody) {
  struct Case {
    bool thirdPerson;
    ShadowCastingMode shadowMode;
    bool legsShown;
    bool accessoryShown;
    Vec3 holderPosition;
    float holderScale;
  };
  // The first-person row comes again at the end to prove that switching back restores what third
  // person changed.
  const Case cases[] = {
      {false, ShadowCastingMode::ShadowsOnly, true, false, {0, 0, -0.2f}, 1},
      {true, ShadowCastingMode::On, false, true, {0, 0, 0.1f}, 0.95f},
      {false, ShadowCastingMode::ShadowsOnly, true, false, {0, 0, -0.2f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thirdPerson);
    // The control is a toggle, so it is tapped only when the view differs from the row; a needless
    // tap would leave the wanted view.
    if (rig->thirdPersonActive != c.thirdPerson) {
      tapCameraToggle();
      runSeconds(2);
    }
    ASSERT_EQ(rig->thirdPersonActive, c.thirdPerson);
    EXPECT_EQ(shadowRenderer->shadowCastingMode, c.shadowMode);
    EXPECT_EQ(legsRenderer->enabled(), c.legsShown);
    EXPECT_EQ(accRenderer->enabled(), c.accessoryShown);
    const Transform& holder = shadowRenderer->transform();
    EXPECT_EQ(holder.localPosition(), c.holderPosition);
    EXPECT_FLOAT_EQ(holder.localScale().x, c.holderScale);
  }
}

TEST_F(VisibleBodyTest, LyingDownMovesTheModelOutOfTheWay) {
  // Standing for half a second first gets an idle clip chosen, so the empty clip name at the end
  // is a real change.
  runSeconds(0.5f);
  walker->prone = true;
  runSeconds(2);
  EXPECT_NEAR(visibleBody->modelForwardAmt, -1.75f, 1e-3f);
  EXPECT_TRUE(visibleBody->currentAnim.empty());
}

}  // namespace
}  // namespace rl::test
