/*
 * Checks how the registry picks a target for a character and which companions it sends on a move
 * order. searcher() prepares the arena's soldier with a faction and no target, search() runs one
 * lookup from where it stands, and the test reads the target fields the registry wrote. Cases in a
 * table share that one soldier, so each must reset the fields the case before it may have changed.
 */
#include <gtest/gtest.h>

#include "enemies/AIArenaFixture.h"

namespace rl::test {
namespace {

/// The arena's soldier is the searcher, switched off so that only the registry moves its
/// target; other characters are copies of it.
class NPCRegistryTest : public AIArenaFixture {
 protected:
  void SetUp() override { loadArena(); }

  AI& character(Vec3 at, int faction) {
    SceneObject* copy = engine.spawn(object("/Soldier"), at, kIdentity);
    AI& ai = *copy->component<AI>();
    // The faction is written after spawning, over whatever the copy took from the soldier.
    ai.factionNum = faction;
    return ai;
  }
  AI& searcher(int faction) {
    AI& ai = soldier();
    ai.setEnabled(false);
    ai.factionNum = faction;
    // A target left from the previous case would look like a find, so both target fields are
    // cleared before each search.
    ai.target = nullptr;
    ai.TargetAIComponent = nullptr;
    return ai;
  }
  void search(AI& ai) {
    // The 30 is the search range, and the sneak limits in the player cases are fractions of it.
    registry().FindClosestTarget(ai.object(), ai, ai.transform().position(), 30, ai.factionNum);
  }
};

struct FactionCase {
  int mine;
  int theirs;
  bool fights;
};

TEST_F(NPCRegistryTest, ACharacterTargetsTheNearestOfAHostileFaction) {
  // Factions 1, 2 and 3 fight each other but not their own kind. A searcher of faction 4 is
  // expected to leave an enemy of faction 2 alone.
  const FactionCase cases[] = {
      {1, 2, true},  {1, 3, true}, {1, 1, false}, {2, 1, true},  {2, 3, true},
      {2, 2, false}, {3, 1, true}, {3, 2, true},  {3, 3, false}, {4, 2, false},
  };
  // The player is moved far outside the range so that it can't be chosen in place of the other
  // character.
  playerAt().setPosition(Vec3{0, 1, -100});
  AI& other = character(Vec3{5, 0, 20}, 0);
  for (const FactionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mine << " against " << c.theirs);
    AI& me = searcher(c.mine);
    other.factionNum = c.theirs;
    search(me);
    EXPECT_EQ(me.TargetAIComponent.get() == &other, c.fights);
    EXPECT_EQ(me.target.get() == &other.object(), c.fights);
    if (c.fights) {
      EXPECT_FLOAT_EQ(me.targetEyeHeight, other.eyeHeight);
    }
  }
}

TEST_F(NPCRegistryTest, TheNearerOfTwoEnemiesWins) {
  playerAt().setPosition(Vec3{0, 1, -100});
  // The farther enemy is created first, so a search that kept the first match would pick the wrong
  // one.
  character(Vec3{12, 0, 20}, 2);
  AI& near = character(Vec3{6, 0, 20}, 2);
  AI& me = searcher(1);
  search(me);
  EXPECT_EQ(me.TargetAIComponent.get(), &near);
}

struct PlayerCase {
  const char* what;
  int faction;
  float distance;
  bool crouched;
  bool prone;
  bool heard;
  bool targeted;
};

TEST_F(NPCRegistryTest, ThePlayerIsTargetedByEnemiesWithinTheSneakRange) {
  // With a range of 30, a crouched player is noticed up to 0.4 x 30 = 12 m and a prone one up to
  // 0.3 x 30 = 9 m, so the distances lie just on either side of those limits. Having been heard
  // lifts the crouched limit: 13 m then counts.
  const PlayerCase cases[] = {
      {"standing", 2, 25, false, false, false, true},
      {"never by the player's side", 1, 5, false, false, false, false},
      {"crouched within 0.4", 2, 11, true, false, false, true},
      {"crouched beyond 0.4", 2, 13, true, false, false, false},
      {"crouched beyond 0.4 but heard", 2, 13, true, false, true, true},
      {"prone within 0.3", 2, 8.5f, false, true, false, true},
      {"prone beyond 0.3", 2, 9.5f, false, true, false, false},
  };
  for (const PlayerCase& c : cases) {
    SCOPED_TRACE(c.what);
    AI& me = searcher(c.faction);
    me.heardPlayer = c.heard;
    walker().crouched = c.crouched;
    walker().prone = c.prone;
    playerAt().setPosition(me.transform().position() + Vec3{0, 0, -c.distance});
    search(me);
    EXPECT_EQ(me.target.get() == &playerObject(), c.targeted);
    if (c.targeted) {
      EXPECT_FLOAT_EQ(me.targetEyeHeight, 0.5f) << "a quarter of the capsule";
      // The player is targeted as an object without an AI, so the component must be null while the
      // target itself is set.
      EXPECT_EQ(me.TargetAIComponent.get(), nullptr);
    }
  }
}

struct MoveCase {
  const char* what;
  int faction;
  bool following;
  bool leading;
  bool sent;
};

TEST_F(NPCRegistryTest, TheMoveOrderSendsOnlyFollowingCompanions) {
  const MoveCase cases[] = {
      {"a following companion", 1, true, false, true},
      {"a companion staying put", 1, false, false, false},
      {"a companion leading the way", 1, true, true, false},
      {"a following enemy", 2, true, false, false},
  };
  const Vec3 there{4, 0, 10};
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    AI& ai = soldier();
    ai.factionNum = c.faction;
    ai.followPlayer = c.following;
    ai.leadPlayer = c.leading;
    // The order's outputs are put back to values that differ from the expected ones, so a true
    // result can only come from this call.
    ai.orderedMove = false;
    ai.startPosition = Vec3{0, 0, 20};
    registry().MoveFolowingNpcs(there);
    EXPECT_EQ(ai.orderedMove, c.sent);
    EXPECT_EQ(ai.startPosition == there, c.sent);
    // Being sent also ends the following; a companion who isn't sent keeps the flag as it was.
    EXPECT_EQ(ai.followPlayer, c.following && !c.sent);
  }
}

TEST_F(NPCRegistryTest, ARemovedCharacterIsNoLongerTargeted) {
  playerAt().setPosition(Vec3{0, 1, -100});
  AI& other = character(Vec3{5, 0, 20}, 2);
  // The character still stands in the scene with a hostile faction, so only its removal from the
  // registry can keep it from being found.
  registry().UnregisterNPC(other);
  AI& me = searcher(1);
  search(me);
  EXPECT_EQ(me.target.get(), nullptr);
}

}  // namespace
}  // namespace rl::test
