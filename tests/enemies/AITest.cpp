/*
 * Drives one soldier in the arena through hearing, sight, chase, patrol, shooting and companion
 * behaviour. A test usually places the player or adjusts the soldier in the callback of loadArena,
 * which runs before the first frame, then advances time and reads the soldier's public fields. The
 * soldier stands at z = 20 with its back to the player at the origin, so a player placed at a
 * larger z is in front of it. Tests with several cases load the arena again for each one, so that
 * no case inherits the soldier's state from the last.
 */
#include <gtest/gtest.h>

#include "enemies/AIArenaFixture.h"
#include "platform/core/Log.h"

namespace rl::test {
namespace {

using AITest = AIArenaFixture;

// Level with the soldier at z = 20 but 14 m to its side, with the wall between them.
const Vec3 kBehindTheWall{-14, 1, 20};

// The soldier faces away from the player 20 m behind it, so only hearing can wake it.
struct HearingCase {
  const char* what;
  float awakeFor;  // seconds the soldier has run before the shot
  bool silenced;
  float shotAge;  // how long before the look the weapon fired
  float listenRange;
  bool heard;
};

TEST_F(AITest, GunfireIsHeardWithinListenRangeForTwoSecondsUnlessSilenced) {
  // The distance is 20 m throughout, so a listen range of 30 takes in the shot and one of 15 does
  // not.
  const HearingCase cases[] = {
      {"a loud shot", 1.5f, false, 0, 30, true},
      {"a silenced shot", 1.5f, true, 0, 30, false},
      {"a loud shot out of earshot", 1.5f, false, 0, 15, false},
      {"a loud shot fired 2.5 s ago", 1.5f, false, 2.5f, 30, false},
      {"a loud shot at a soldier spawned less than 1 s ago", 0.1f, false, 0, 30, false},
  };
  for (const HearingCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadArena([&](AI& ai) { ai.listenRange = c.listenRange; });
    runSeconds(c.awakeFor);
    // The weapon's fields are written directly rather than through shoot(), because that helper
    // stamps the current time and could not date a shot back by 2.5 s.
    rifle().silentShots = c.silenced;
    rifle().shootStartTime = now() - c.shotAge;
    // Long enough for the soldier to take a look, yet short enough for the spawn case: 0.1 s + 0.5
    // s leaves it only 0.6 s old, still under the 1 s it needs before it hears.
    runSeconds(0.5f);
    EXPECT_EQ(soldier().heardPlayer, c.heard);
    if (!c.heard) {
      EXPECT_FALSE(soldier().targetVisible) << "the player behind stays unseen";
    }
  }
}

TEST_F(AITest, AShotFromBehindAWallIsHeardButNotSeen) {
  loadArena();
  playerAt().setPosition(kBehindTheWall);
  runSeconds(1.5f);
  shoot(false);
  runSeconds(1);
  EXPECT_TRUE(soldier().heardPlayer);
  EXPECT_EQ(soldier().target.get(), &playerObject());
  EXPECT_FALSE(soldier().targetVisible);
  EXPECT_TRUE(soldier().sightBlocked);
  EXPECT_TRUE(legs().hasPath()) << "it runs to where the shot came from";
  // The destination lies on the ground, so it is compared with the player's spot at height 0
  // rather than 1, with some slack for where the path can end.
  EXPECT_LT(glm::distance(legs().destination(), Vec3{-14, 0, 20}), 1.5f);
}

struct BehindCase {
  const char* what;
  bool sprinting;
  bool hurt;
  bool seen;
};

TEST_F(AITest, APlayerBehindACalmSoldierIsUnseenUnlessSprintingOrTheSoldierWasHurt) {
  const BehindCase cases[] = {
      {"standing still", false, false, false},
      {"sprinting", true, false, true},
      {"after hurting it", false, true, true},
  };
  for (const BehindCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadArena();
    runSeconds(0.5f);
    walker().sprintActive = c.sprinting;
    if (c.hurt) {
      soldier().attackedTime = now();
    }
    // Together with the 0.5 s before, this takes the soldier past its first second of life, and it
    // keeps the injury recent.
    runSeconds(1.2f);
    EXPECT_EQ(soldier().targetVisible, c.seen);
    EXPECT_EQ(soldier().playerIsBehind, !c.seen);
  }
}

struct HurtRangeCase {
  const char* what;
  float hurtAgo;
  bool targeted;
};

TEST_F(AITest, RightAfterBeingHurtASoldierSearchesSixTimesFartherForSixSeconds) {
  const HurtRangeCase cases[] = {
      {"hurt just now", 0, true},
      {"hurt 7 s ago", 7, false},
  };
  for (const HurtRangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The player is 100 m from the soldier: outside the normal search range of 30 m, but inside
    // the 6 * 30 = 180 m that applies after an injury.
    loadArena([&](AI&) { playerAt().setPosition(Vec3{0, 1, -80}); });
    runSeconds(1.1f);
    // An injury dated 7 s back is already past the six-second limit at the first look, so the
    // range stays at 30.
    soldier().attackedTime = now() - c.hurtAgo;
    runSeconds(0.7f);
    EXPECT_FLOAT_EQ(soldier().attackRangeAmt, c.targeted ? 180.0f : 30.0f);
    EXPECT_EQ(soldier().target.get() == &playerObject(), c.targeted);
    EXPECT_EQ(soldier().targetVisible, c.targeted);
  }
}

TEST_F(AITest, AHunterChasesThePlayerFromAfarAndNeverGivesUp) {
  loadArena([&](AI& ai) {
    ai.huntPlayer = true;
    // Straight below the ground, 2040 m down: out of sight all along.
    playerAt().setPosition(Vec3{0, -2040, 20});
  });
  runSeconds(12);
  AI& hunter = soldier();
  EXPECT_EQ(hunter.factionNum, 2);
  // The hunter's range of 2048 m just covers the 2040 m to the player, so the target is kept by
  // distance although it is never seen.
  EXPECT_FLOAT_EQ(hunter.attackRange, 2048);
  EXPECT_EQ(hunter.target.get(), &playerObject());
  EXPECT_LT(hunter.timeout, now()) << "long past the time a lost target is given up";
  EXPECT_FLOAT_EQ(hunter.speedAmt, hunter.runSpeed);
}

// A patrol walks the route back and forth; a one-way route ends in standing watch at C.
TEST_F(AITest, APatrolWalksTheRouteBackAndForthOrStopsAtItsEnd) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "patrolOnce" : "back and forth");
    loadArena([&](AI& ai) {
      ai.factionNum = 1;  // the player's side, so nothing interrupts the walk
      ai.standWatch = false;
      ai.patrolOnce = once;
    });
    std::string visited;
    // The frame limit ends the loop if the soldier gets stuck. The one-way route never collects
    // six letters, so it runs all 2400 frames, which also gives the soldier time to settle at C.
    for (int frame = 0; frame < 60 * 40 && visited.size() < 6; ++frame) {
      const SceneObject* point = soldier().curWayPoint.get();
      const std::string name = point ? point->name() : "-";
      // A letter is added only when the waypoint changes, so the many frames spent walking to one
      // point count once. A lost waypoint would add a dash and fail the comparison.
      if (visited.empty() || visited.back() != name[0]) {
        visited += name;
      }
      engine.frame();
    }
    if (once) {
      EXPECT_EQ(visited, "ABC");
      EXPECT_EQ(soldier().startPosition, object("/Route/C").transform().position());
      EXPECT_LT(glm::distance(soldier().transform().position(), soldier().startPosition), 2.5f);
      EXPECT_EQ(soldier().stepInterval, -1) << "standing";
    } else {
      EXPECT_EQ(visited, "ABCBAB");
    }
  }
}

struct ShotCase {
  const char* what;
  Vec3 player;
  bool chased;
  bool turnedFirst;
};

// Shots are counted by the shooting window each burst opens (attackTime).
TEST_F(AITest, TargetsBeyondShootRangeAreChasedAndThoseOffToTheSideTurnedToBeforeTheShot) {
  // Measured from the soldier, the players stand 10 m ahead, 10 m to the side and 18 m ahead; only
  // the last is too far to shoot.
  const ShotCase cases[] = {
      {"ahead within range", {0, 1, 30}, false, false},
      {"to the side within range", {10, 1, 20}, false, true},
      {"ahead beyond range", {0, 1, 38}, true, false},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadArena([&](AI&) { playerAt().setPosition(c.player); });
    // Stops on the very frame the player is seen, because the checks below are about the soldier's
    // first reaction.
    for (int frame = 0; frame < 180 && !soldier().targetVisible; ++frame) {
      engine.frame();
    }
    ASSERT_TRUE(soldier().targetVisible);
    // attackFinished is false while a burst is under way, so only the target that is both near and
    // straight ahead may have cleared it by now.
    EXPECT_EQ(!soldier().attackFinished, !c.chased && !c.turnedFirst) << "a burst at once";
    if (c.turnedFirst) {
      EXPECT_TRUE(soldier().turning);
    }
    EXPECT_EQ(legs().hasPath() && !legs().isStopped(), c.chased);
    runSeconds(0.15f);
    if (c.turnedFirst || c.chased) {
      // -16 is the value attackTime holds before any burst has opened a shooting window.
      EXPECT_FLOAT_EQ(soldier().attackTime, -16) << "no shot yet";
    }
    int bursts = 0;
    // Starting from the current value leaves out a burst that has already begun, so the two
    // required below are new ones.
    float window = soldier().attackTime;
    for (int frame = 0; frame < 60 * 6; ++frame) {
      engine.frame();
      if (soldier().attackTime != window) {
        window = soldier().attackTime;
        ++bursts;
      }
    }
    EXPECT_GE(bursts, 2) << "aimed at last, it fires burst after burst";
  }
}

TEST_F(AITest, ALostTargetIsChasedForSixSecondsThenGivenUp) {
  loadArena([&](AI&) { playerAt().setPosition(Vec3{0, 1, 30}); });
  runSeconds(2);
  ASSERT_TRUE(soldier().targetVisible);
  // Below the ground under the soldier: out of sight, and nowhere to run to.
  playerAt().setPosition(Vec3{0, -3, 20});
  // Three seconds fall inside the six-second chase; the four that follow bring the total to seven,
  // past its end.
  runSeconds(3);
  EXPECT_FALSE(soldier().targetVisible);
  EXPECT_FLOAT_EQ(soldier().speedAmt, soldier().runSpeed) << "still chased";
  runSeconds(4);
  EXPECT_FALSE(soldier().targetVisible);
  EXPECT_FLOAT_EQ(soldier().speedAmt, 0) << "given up: standing watch again";
}

TEST_F(AITest, ASoldierOffTheNavigationMeshSaysSoAndStaysInert) {
  LogCapture log;
  // Moved before the first frame, so the soldier already starts out away from the mesh.
  loadArena([&](AI& ai) { ai.transform().setPosition(Vec3{200, 0, 200}); });
  runSeconds(2);
  EXPECT_TRUE(log.contains(
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
      "reposition NPC closer to navmesh."));
  EXPECT_EQ(soldier().target.get(), nullptr);
  EXPECT_FLOAT_EQ(soldier().spawnTime, 0);
}

// A companion right in front of the player: use toggles following and staying.
TEST_F(AITest, UsingACompanionTogglesFollowingAndStaying) {
  // The soldier joins the player's side, and both its body and its post are put 1.5 m in front of
  // the player, within reach of the use key.
  loadArena([&](AI& ai) {
    ai.factionNum = 1;
    ai.followOnUse = true;
    ai.transform().setPosition(Vec3{0, 0, 1.5f});
    ai.startPosition = Vec3{0, 0, 1.5f};
  });
  runSeconds(1.1f);
  // The third press checks that a companion told to stay can be called along again.
  const bool expected[] = {true, false, true};
  for (bool following : expected) {
    SCOPED_TRACE(following ? "to follow" : "to stay");
    press(&InputControl::useHold);
    engine.frame();
    EXPECT_EQ(soldier().followPlayer, following);
    EXPECT_EQ(vitals().reticle->sprite, vitals().pickupReticle);
    runSeconds(0.6f);
  }
  EXPECT_EQ(soldier().startPosition.z, soldier().transform().position().z)
      << "staying makes the spot its post";
}

TEST_F(AITest, DisablingMidShotLeavesNothingThatBlocksTheNextLife) {
  loadArena([&](AI&) { playerAt().setPosition(Vec3{0, 1, 30}); });
  // Waits for a burst to begin, so that the soldier is switched off while its attack is still
  // unfinished.
  for (int frame = 0; frame < 240 && soldier().attackFinished; ++frame) {
    engine.frame();
  }
  ASSERT_FALSE(soldier().attackFinished) << "in the middle of a burst";
  // No frame runs between the two calls, so the state checked next was reset by the switching
  // itself and not by a later update.
  soldier().setEnabled(false);
  soldier().setEnabled(true);
  EXPECT_TRUE(soldier().attackFinished);
  EXPECT_FALSE(soldier().turning);
  const float window = soldier().attackTime;
  runSeconds(3);
  EXPECT_NE(soldier().attackTime, window) << "it fires again";
}

}  // namespace
}  // namespace rl::test
