/*
 * Runs the player's walking body through a simulated range and checks speed, sprint, stance,
 * jumps, falls, water, slopes, leaning and moving ground. A test loads a range, lets the body
 * settle, works the controls and steps time, then reads the walker, its capsule and the player's
 * hit points. Positions are those of the capsule's centre, so `feetY()` is used where contact with
 * the floor matters. Tables of cases load a new range for each row, so that one row's motion does
 * not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animation.h"
#include "player/WalkerFixture.h"

namespace rl::test {
namespace {

using FPSRigidBodyWalkerTest = WalkerFixture;

/// A deep pool over the floor: water from y = 0 up to `depth`.
std::string pool(float depth) {
  // The box is centred at half the depth, which puts its bottom on the floor, and the surface is
  // given relative to that centre. For a depth of 6 the centre is at y = 3 and `surfaceHeight` is
  // 3, so the surface lies at y = 6.
  return R"({"name": "Pool", "tag": "Water", "layer": 18, "position": [0, )" +
         std::to_string(depth / 2) + R"(, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [20, )" +
         std::to_string(depth) + R"(, 20], "isTrigger": true}},
    {"type": "WaterZone", "fields": {"surfaceHeight": )" +
         std::to_string(depth / 2) + "}}]}";
}

TEST_F(FPSRigidBodyWalkerTest, ControlsGiveTheSpeedsOfTheStancesAndDirections) {
  // Measured against the walk's 4, going back gives 0.6 of it, a diagonal 0.8, crouching 0.55 and
  // prone 0.45. A stick pushed fully ahead is enough to sprint, but a held crouch wins over it, as
  // the last row shows.
  const struct {
    const char* name;
    std::vector<const char*> buttons;
    Vec2 stick;
    float yaw;
    float speed;
    bool sprint;
    Vec3 heading;
  } kCases[] = {
      {"walk", {"Forward"}, {0, 0}, 0, 4, false, {0, 0, 1}},
      {"walk turned", {"Forward"}, {0, 0}, 90, 4, false, {1, 0, 0}},
      {"back", {"Back"}, {0, 0}, 0, 2.4f, false, {0, 0, -1}},
      {"strafe", {"Right"}, {0, 0}, 0, 4, false, {1, 0, 0}},
      {"diagonal", {"Forward", "Right"}, {0, 0}, 0, 3.2f, false, {0.7071f, 0, 0.7071f}},
      {"crouched", {"Forward", "Crouch"}, {0, 0}, 0, 2.2f, false, {0, 0, 1}},
      {"prone", {"Forward", "Prone"}, {0, 0}, 0, 1.8f, false, {0, 0, 1}},
      {"full stick ahead sprints", {}, {0, 1}, 0, 9, true, {0, 0, 1}},
      {"full stick back does not", {}, {0, -1}, 0, 2.4f, false, {0, 0, -1}},
      {"full stick sideways does not", {}, {1, 0}, 0, 4, false, {1, 0, 0}},
      {"sprint is not crouched", {"Crouch"}, {0, 1}, 0, 2.2f, false, {0, 0, 1}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    loadRange();
    // A yaw of 0 faces +Z and 90 faces +X, which is why the turned walk expects a heading of {1,
    // 0, 0}.
    look().rotationX = k.yaw;
    for (const char* b : k.buttons) {
      in().press(b);
    }
    in().setAxis("Joystick Move X", k.stick.x);
    in().setAxis("Joystick Move Y", k.stick.y);
    const Vec3 start = position();
    runSeconds(2);
    // The speed is read at the end of the two seconds, when it has settled, while the heading is
    // taken from the whole path.
    EXPECT_NEAR(horizontalSpeed(), k.speed, 0.08f);
    EXPECT_EQ(walker().sprintActive, k.sprint);
    const Vec3 moved = position() - start;
    // A dot product above 0.99 allows about 8 degrees between the path and the expected heading.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0, moved.z)), k.heading), 0.99f);
    // Rows set both axes afresh but only ever press buttons, so a button left down would carry
    // into the next row.
    in().releaseAll();
    engine.frame();
  }
}

TEST_F(FPSRigidBodyWalkerTest, SprintRunsOutAfterItsStaminaAndComesBackAfterTheRest) {
  loadRange();
  // The stick stays fully ahead to the end of the test. The stop and the return of the sprint
  // therefore come from stamina alone and not from a change of control.
  in().setAxis("Joystick Move Y", 1);
  runSeconds(4.8f);
  EXPECT_TRUE(walker().sprintActive);
  EXPECT_EQ(playing("footstep_grass"), 0);
  int frames = 0;
  // The count bounds the wait, so a sprint that does not end fails the check below instead of
  // hanging the test.
  while (walker().sprintActive && frames++ < 60) {
    engine.frame();
  }
  EXPECT_FALSE(walker().sprintActive) << "stamina spent after 5 s";
  EXPECT_EQ(playing("footstep_grass"), 1) << "the catch-breath sound";
  runSeconds(1);
  EXPECT_NEAR(horizontalSpeed(), 4, 0.1f) << "walking on, out of breath";
  EXPECT_FALSE(walker().sprintActive);
  // Together with the second above this makes 3.2 s since the sprint ended, just past the rest of
  // 3 s.
  runSeconds(2.2f);
  EXPECT_TRUE(walker().sprintActive) << "the breath is back after 3 s";
}

TEST_F(FPSRigidBodyWalkerTest, CrouchingLowersTheBodyAndStandingWaitsForHeadRoom) {
  // The shelf is 1 m thick around y = 2.1 and reaches from z = 2 to z = 6. The crouched capsule of
  // 1.25 m passes under it, the standing one of 2 m does not fit.
  loadRange(Range().with(R"({"name": "Shelf", "position": [0, 2.1, 4], "components": [
      {"type": "BoxCollider", "fields": {"size": [4, 1, 4]}}]})"));
  runSeconds(0.5f);
  const float standingY = position().y;
  in().press("Crouch");
  runSeconds(0.5f);
  EXPECT_TRUE(walker().crouched);
  EXPECT_FLOAT_EQ(capsule().height, 1.25f);
  EXPECT_NEAR(feetY(), 0, 0.05f) << "the feet stay on the floor";
  // With the feet staying put, the centre drops by half the lost height: (2 - 1.25) / 2 = 0.375.
  EXPECT_NEAR(position().y, standingY - 0.375f, 0.05f);

  in().press("Forward");
  runSeconds(2.2f);  // under the shelf, whose underside is 1.6 m up
  in().release("Forward");
  runSeconds(0.5f);
  // Stops the test if the player is not well past the shelf's near edge at z = 2, since the checks
  // for head room would then prove nothing.
  ASSERT_GT(position().z, 3);
  in().release("Crouch");
  runSeconds(0.5f);
  EXPECT_TRUE(walker().crouched) << "no room to stand";
  EXPECT_FLOAT_EQ(capsule().height, 1.25f);

  // Crouch was let go before this and is not touched again, so he has to stand up by himself once
  // there is room.
  in().press("Back");
  runSeconds(3);
  EXPECT_FALSE(walker().crouched) << "stands once out from under it";
  EXPECT_FLOAT_EQ(capsule().height, 2);
  EXPECT_NEAR(feetY(), 0, 0.05f);
}

TEST_F(FPSRigidBodyWalkerTest, AJumpRisesAsHighAsTheJumpRuleSays) {
  const struct { float jumpSpeed; } kCases[] = {{1}, {2}, {4}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "jumpSpeed " << k.jumpSpeed);
    loadRange(Range().walkerSet("\"jumpSpeed\": " + std::to_string(k.jumpSpeed)));
    runSeconds(0.5f);
    // The rule is set for a 2.24 m capsule: on a 2 m one the jump is raised to match.
    const float height = k.jumpSpeed / 1.12f;
    // After loading, `jumpSpeed` holds the height to reach, and the take-off speed follows from v²
    // = 2gh. For a setting of 2 the height is 2 / 1.12 = 1.786 m and the speed about 5.92 m/s.
    EXPECT_NEAR(walker().jumpSpeed, height, 1e-4);
    EXPECT_NEAR(walker().jumpVelocity(), std::sqrt(2 * height * 9.81f), 1e-3);
    in().tap("Jump");
    float top = 0;
    bool landMotion = false;
    for (int i = 0; i < 180; ++i) {
      // A change of the landing time marks the very frame of the landing. The camera's motion is
      // looked for in that frame, because it may have finished by the end of the loop.
      const float landedBefore = walker().landStartTime;
      engine.frame();
      top = std::max(top, feetY());
      if (walker().landStartTime != landedBefore) {
        landMotion = object("/Main Camera").component<Animation>()->IsPlaying("CameraLand");
      }
    }
    // The tolerance grows with the jump: for a height of 1.786 m it is about 0.104 m.
    EXPECT_NEAR(top, height, 0.05f + height * 0.03f);
    EXPECT_TRUE(walker().grounded);
    EXPECT_TRUE(landMotion) << "the camera's landing motion";
  }
}

TEST_F(FPSRigidBodyWalkerTest, TheJumpLatchWaitsForTheControlToBeLetGoAfterALanding) {
  loadRange(Range().walkerSet("\"jumpSpeed\": 0.5"));
  runSeconds(0.5f);
  in().press("Jump");
  engine.frame();
  EXPECT_EQ(playing("footstep_dirt"), 1) << "the jump sound";
  EXPECT_TRUE(object("/Main Camera").component<Animation>()->IsPlaying("CameraJump"));
  int frames = 0;
  // `landStartTime` is negative until a landing has been recorded, so this waits for the first
  // one, within a bounded number of frames.
  while (walker().landStartTime < 0 && frames++ < 120) {
    engine.frame();
  }
  ASSERT_GT(walker().landStartTime, 0) << "landed";
  // A second is well past the 0.35 s wait between jumps, so what keeps the player down here is the
  // control still being held.
  runSeconds(1);
  EXPECT_NEAR(feetY(), 0, 0.02f) << "holding the control does not jump again";

  in().release("Jump");
  engine.frame();  // let go for a single frame
  in().tap("Jump");
  // The jump reaches 0.5 / 1.12 = 0.446 m and leaves the ground at about 2.96 m/s, so after 0.15 s
  // the feet should be near 0.33 m.
  runSeconds(0.15f);
  EXPECT_GT(feetY(), 0.1f) << "released and past the 0.35 s: jumps";
}

TEST_F(FPSRigidBodyWalkerTest, JumpsAreRefusedInsideTheBunnyHopTime) {
  loadRange(Range().walkerSet("\"jumpSpeed\": 0.5"));
  runSeconds(0.5f);
  in().tap("Jump");
  int frames = 0;
  while (walker().landStartTime < 0 && frames++ < 120) {
    engine.frame();
  }
  ASSERT_GT(walker().landStartTime, 0);
  in().tap("Jump");  // about 0.02 s after landing
  // A jump of this height lasts about 0.6 s. Had the tap been taken, the player would be near the
  // top of it after 0.3 s, so feet on the floor mean that it was refused and not merely shown
  // late.
  runSeconds(0.3f);
  EXPECT_NEAR(feetY(), 0, 0.02f);
}

TEST_F(FPSRigidBodyWalkerTest, FallsHurtByTheirWholeHeightPastTheThresholdExceptIntoWater) {
  // Damage is twice the whole height and not twice the excess: 7 gives 14 and 5.6 gives 11.2,
  // while 5 gives nothing. The threshold thus lies from 5 up to below 5.6. Half a metre of water
  // is enough to cancel the damage.
  const struct {
    const char* name;
    float height;
    float water;  // depth of a pool under the drop, 0 for none
    float damage;
  } kCases[] = {
      {"7 units", 7, 0, 14},
      {"5 units", 5, 0, 0},
      {"5.6 units", 5.6f, 0, 11.2f},
      {"7 units into shallow water", 7, 0.5f, 0},
      {"7 units into deep water", 7, 4, 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    // The capsule's centre is 1 m above its feet, so adding 1 makes the feet fall exactly
    // `height`.
    loadRange(Range().at({0, k.height + 1, 0}).with(k.water > 0 ? pool(k.water) : std::string()));
    // A fall of 7 m takes about 1.2 s, which leaves ample time to land and be hurt.
    runSeconds(4);
    EXPECT_NEAR(100 - player().hitPoints, k.damage, 0.05f);
  }
}

TEST_F(FPSRigidBodyWalkerTest, UnderWaterTheBreathRunsOutThenDrowningHurtsAndSurfacingGasps) {
  loadRange(Range().at({0, 2, 0}).with(pool(6)).walkerSet(
      "\"holdBreathDuration\": 3, \"drownDamage\": 7"));
  in().press("Crouch");  // dives
  const double start = engine.time().time;
  // With a breath of 3 s the drowning state begins at about 2 s, one second ahead of the first
  // loss. The losses of 7 come near 3 s and again between 4.7 s and 4.9 s, giving 93 and then 86.
  const struct {
    float at;
    bool drowning;
    float hitPoints;
  } kTimeline[] = {
      {1.9f, false, 100}, {2.1f, true, 100}, {2.9f, true, 100},
      {3.1f, true, 93},   {4.7f, true, 93},  {4.9f, true, 86},
  };
  for (const auto& t : kTimeline) {
    SCOPED_TRACE(testing::Message() << t.at << " s under");
    // The rows are times since `start` and not waits of their own, so they must stay in rising
    // order and rounding to whole frames does not add up.
    while (engine.time().time - start < t.at) {
      engine.frame();
    }
    EXPECT_TRUE(walker().belowWater);
    EXPECT_TRUE(walker().holdingBreath);
    EXPECT_EQ(walker().drowning, t.drowning);
    EXPECT_FLOAT_EQ(player().hitPoints, t.hitPoints);
  }
  in().release("Crouch");
  int frames = 0;
  while (walker().belowWater && frames++ < 600) {
    engine.frame();
  }
  EXPECT_FALSE(walker().belowWater) << "floated up";
  EXPECT_TRUE(walker().swimming);
  EXPECT_FALSE(walker().drowning);
  EXPECT_EQ(playing("footstep_water"), 1) << "the gasp";
  // Read only once he has surfaced, since the way up takes time in which more damage may fall due.
  const float surfaced = player().hitPoints;
  runSeconds(2);
  EXPECT_FLOAT_EQ(player().hitPoints, surfaced) << "breathing again";
  // The pool is 6 m deep from the floor at 0, so its surface is at y = 6.
  EXPECT_NEAR(position().y, 6 - walker().swimFloatDepth, 0.2f) << "floats at the surface";
}

TEST_F(FPSRigidBodyWalkerTest, SlopesItCanClimbHoldTheIdlePlayerAndSteeperOnesSlideHimDown) {
  const struct {
    float degrees;
    bool walkUphill;
    bool slides;
  } kCases[] = {{20, false, false}, {30, false, false}, {60, false, true}, {60, true, true}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.degrees << " degrees" << (k.walkUphill ? " uphill" : ""));
    // The ramp's centre is put half its thickness below the origin along the tilted axis, so its
    // upper face passes through the origin at any angle. The player starts off that face along its
    // normal and then straight up, close above it on gentle and steep ramps alike.
    const Quat tilt = quatFromEuler({k.degrees, 0, 0});
    const Vec3 normal = tilt * kUp;
    const Vec3 at = normal * 0.4f + kUp * 0.65f;
    const Vec3 rampAt = tilt * Vec3(0, -0.5f, 0);
    loadRange(Range()
                  .at(at)
                  .with(R"({"name": "Ramp", "position": [)" + std::to_string(rampAt.x) + ", " +
                        std::to_string(rampAt.y) + ", " + std::to_string(rampAt.z) +
                        R"(], "rotation": [)" + std::to_string(k.degrees) +
                        R"(, 0, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 1, 30]}}]})")
                  .floorOn(false));
    // The horizontal part of the surface normal points downhill.
    const Vec3 downhill = glm::normalize(Vec3(normal.x, 0, normal.z));
    if (k.walkUphill) {
      // Both components are negated to face uphill; x comes first in `atan2` because yaw is
      // counted from +Z towards +X.
      look().rotationX = glm::degrees(std::atan2(-downhill.x, -downhill.z));
      in().press("Forward");
    }
    // The short drop onto the ramp must be over before `start` is taken, or it would count as
    // sliding.
    runSeconds(0.3f);
    const Vec3 start = position();
    runSeconds(1.5f);
    const Vec3 moved = position() - start;
    // On 60 degrees the player has to lose height even while walking uphill, and he does not count
    // as grounded. On 20 and 30 degrees he may creep less than 2 cm in 1.5 s.
    if (k.slides) {
      EXPECT_LT(moved.y, -0.5f);
      EXPECT_GT(glm::dot(Vec3(moved.x, 0, moved.z), downhill), 0.3f);
      EXPECT_FALSE(walker().grounded);
    } else {
      EXPECT_LT(glm::length(moved), 0.02f);
      EXPECT_TRUE(walker().grounded);
    }
  }
}

TEST_F(FPSRigidBodyWalkerTest, LeaningIsRefusedTowardsANearWall) {
  const struct {
    const char* control;
    float lean;
  } kCases[] = {{"Lean Left", -0.75f}, {"Lean Right", 0}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.control);
    // The wall is 1 m wide around x = 1.2, so its face is at 0.7, within a lean of 0.75 to the
    // right. The left side is free.
    loadRange(Range().with(R"({"name": "Wall", "position": [1.2, 1, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 4, 4]}}]})"));
    in().press(k.control);
    runSeconds(0.3f);
    EXPECT_EQ(walker().leanAmt, 0) << "not in the first half second of the level";
    // The control has been held since the start, so the lean begins without a new press once the
    // first half second is over; this reads it at 0.9 s.
    runSeconds(0.6f);
    EXPECT_FLOAT_EQ(walker().leanAmt, k.lean);
    EXPECT_NEAR(walker().leanPos, k.lean, 0.01f) << "eased in over 0.1 s";
    const CapsuleCollider* lean = object("/FPS Player/LeanCollider").component<CapsuleCollider>();
    // The extra capsule is on just while the player really leans, so a refused lean must leave it
    // off.
    EXPECT_EQ(lean->enabled(), k.lean != 0);
    // Adds the opposite control while the first is still down.
    in().press(k.control == std::string("Lean Left") ? "Lean Right" : "Lean Left");
    engine.frame();
    EXPECT_EQ(walker().leanAmt, 0) << "both sides held: no lean";
    in().releaseAll();
    runSeconds(0.3f);
    EXPECT_FALSE(lean->enabled());
    EXPECT_NEAR(walker().leanPos, 0, 0.01f);
  }
}

TEST_F(FPSRigidBodyWalkerTest, AMovingPlatformCarriesThePlayer) {
  // The lift's top is at y = 0.5 and the player's feet start at 0.6, so he drops 0.1 m onto it and
  // settles before it moves.
  loadRange(
      Range().at({0, 1.6f, 0}).with(R"({"name": "Lift", "position": [0, 0.25, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [4, 0.5, 4]}},
      {"type": "RigidBody", "fields": {"isKinematic": true}}]})"));
  runSeconds(0.5f);
  SceneObject& lift = object("/Lift");
  for (int i = 1; i <= 90; ++i) {
    // The lift is placed anew in each frame and ends at 90 / 60 = 1.5 m. No control is pressed, so
    // the player's own x can come only from being carried.
    lift.transform().setPosition({i / 60.0f, 0.25f, 0});
    engine.frame();
  }
  EXPECT_NEAR(position().x, 1.5f, 0.08f);
  EXPECT_EQ(walker().groundObject.get(), &lift);
}

TEST_F(FPSRigidBodyWalkerTest, At144FramesASecondTheBodyGlidesAndEveryJumpTapIsTaken) {
  loadRange();
  runSeconds(0.5f);
  in().press("Forward");
  // One second of walking, to reach the full speed before single frames are compared.
  engine.runFrames(144, 1.0f / 144);
  float last = walker().interpolatedPosition().z;
  int stillFrames = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = position().z;
    engine.frame(1.0f / 144);
    stillFrames += position().z == before ? 1 : 0;
    const float drawn = walker().interpolatedPosition().z;
    // At 4 m/s a frame of 1/144 s should move the drawn position by about 0.028 m, in frames
    // without a physics step too. Drawing the raw body position would show steps of zero between
    // larger ones.
    EXPECT_NEAR(drawn - last, 4.0f / 144, 0.01f) << "frame " << i;
    last = drawn;
  }
  EXPECT_GT(stillFrames, 20) << "the body itself moves only on physics steps";
  in().release("Forward");

  // The extra 0, 1 or 2 frames shift the tap against the physics steps. A tap that falls into a
  // frame without a step has to be kept until the next one, or that jump would be lost.
  for (int offset = 0; offset < 3; ++offset) {
    SCOPED_TRACE(testing::Message() << "tap after " << offset << " frames");
    loadRange(Range().walkerSet("\"jumpSpeed\": 0.5"));
    engine.runFrames(72 + offset, 1.0f / 144);
    in().tap("Jump");
    engine.runFrames(20, 1.0f / 144);
    EXPECT_GT(feetY(), 0.05f);
  }
}

}  // namespace
}  // namespace rl::test
