/*
 * Checks when a spawn point creates characters, how many it allows and what state it hands them
 * over in. Each test makes a point, sets its fields before the first frame runs, then lets watch()
 * step the engine and record what was created. The record adds up over several watch() calls in
 * one test, so later counts include the earlier ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/SpawnArenaFixture.h"
#include "platform/core/Log.h"

namespace rl::test {
namespace {

class NPCSpawnerTest : public SpawnArenaFixture {
 protected:
  void SetUp() override { loadSpawnArena(); }

  /// Runs `seconds` frame by frame, noting the game time of every creation and the most
  /// characters alive at once.
  void watch(NPCSpawner& point, float seconds) {
    // Seconds are turned into frames at 60 to the second, so 0.1 s is 6 frames and 12 s is 720.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      const int before = point.spawnedNpcAmt;
      engine.frame();
      // A creation is noticed by the counter changing across a frame, which notes one time for
      // that frame even if the counter rose by more than one.
      if (point.spawnedNpcAmt != before) {
        created.push_back(now());
      }
      mostAlive = std::max(mostAlive, static_cast<int>(living(point).size()));
    }
  }

  std::vector<float> created;
  int mostAlive = 0;
};

TEST_F(NPCSpawnerTest, NoMoreThanTheMostActiveLiveAtOnceAndCreationsWaitTheDelay) {
  NPCSpawner& point = spawnPoint("Gate", Vec3{0, 0, 15});
  point.maxActiveNpcs = 3;
  point.spawnDelay = 2;
  // Three creations 2 s apart need about half of these 12 s. The rest leaves ample time for a
  // fourth, so a point that ignored its limit would be caught.
  watch(point, 12);
  // Three made two seconds apart, then the point waits for a death.
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(mostAlive, 3);
  for (size_t i = 1; i < created.size(); ++i) {
    EXPECT_GT(created[i] - created[i - 1], 2.0f) << i;
  }
  // One dies: the next comes, still no more than three alive.
  kill(*living(point).front());
  // No frame has run since the kill, so the death itself must take the character off the point's
  // list.
  EXPECT_EQ(point.Npcs.size(), 2u);
  // 3 s is longer than the 2 s delay but too short for two more creations.
  watch(point, 3);
  EXPECT_EQ(created.size(), 4u);
  EXPECT_EQ(mostAlive, 3);
}

TEST_F(NPCSpawnerTest, ALimitedPointStopsAtItsTotalAndAPausedOneMakesNone) {
  NPCSpawner& point = spawnPoint("Gate", Vec3{0, 0, 15});
  point.unlimitedSpawning = false;
  point.NpcsToSpawn = 2;
  point.maxActiveNpcs = 1;
  point.spawnDelay = 0.5f;
  point.pauseSpawning = true;
  watch(point, 3);
  EXPECT_TRUE(created.empty());
  point.pauseSpawning = false;
  // Each round lasts longer than the 0.5 s delay and ends by freeing the only active place. Four
  // rounds could give four characters, so it is the total of 2 that stops the point.
  for (int i = 0; i < 4; ++i) {
    watch(point, 1);
    for (AI* ai : living(point)) {
      kill(*ai);
    }
  }
  EXPECT_EQ(point.spawnedNpcAmt, 2);
  EXPECT_EQ(created.size(), 2u);
}

TEST_F(NPCSpawnerTest, ACreatedCharacterIsStartedAndSentRunningAtThePlayer) {
  NPCSpawner& point = spawnPoint("Gate", Vec3{0, 0, 25});
  point.huntPlayer = true;
  point.waypointGroup = object("/Route").component<WaypointGroup>();
  point.firstWaypoint = 2;
  // Six frames are enough for one creation, so the first character is examined soon after it was
  // started.
  watch(point, 0.1f);
  ASSERT_EQ(living(point).size(), 1u);
  const AI& ai = *living(point).front();
  EXPECT_EQ(ai.NPCSpawnerComponent.get(), &point);
  EXPECT_EQ(point.NPCInstance.get(), &ai.object());
  EXPECT_TRUE(ai.spawned);
  EXPECT_TRUE(ai.huntPlayer);
  EXPECT_EQ(ai.waypointGroup.get(), point.waypointGroup.get());
  EXPECT_EQ(ai.firstWaypoint, 2);
  EXPECT_FALSE(ai.walkOnPatrol);
  EXPECT_TRUE(ai.orderedMove);
  EXPECT_EQ(ai.target.get(), &playerObject());
  EXPECT_NEAR(glm::distance(ai.startPosition, playerAt().position()), 0, 1e-3f);
  // The hunter runs at the player: after a few seconds it is nearer than it began.
  const float begin = glm::distance(ai.transform().position(), playerAt().position());
  engine.runFrames(120);
  EXPECT_LT(glm::distance(ai.transform().position(), playerAt().position()), begin - 2);
}

TEST_F(NPCSpawnerTest, ASoldierMadeAboveTheWalkableGroundIsPutOnItAndStarts) {
  // A point placed on a crate's height, 3 m over the ground.
  NPCSpawner& point = spawnPoint("Gate", Vec3{0, 3, 25});
  point.huntPlayer = true;
  // The capture is in place before the first frame, so a warning given while the soldier starts
  // would be in it.
  LogCapture log;
  watch(point, 0.1f);
  ASSERT_EQ(living(point).size(), 1u);
  const AI& ai = *living(point).front();
  EXPECT_TRUE(ai.agent->isOnNavMesh());
  EXPECT_LT(ai.transform().position().y, 0.5f);
  EXPECT_EQ(ai.target.get(), &playerObject());
  EXPECT_FALSE(log.contains("Navmesh")) << log.lines().size();
}

TEST_F(NPCSpawnerTest, APointWithoutATemplateSaysSoOnceAndMakesNothing) {
  NPCSpawner& point = spawnPoint("Gate", Vec3{0, 0, 15});
  point.NPCPrefab = nullptr;
  LogCapture log;
  watch(point, 2);
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(log.count("NPCSpawner on /Gate: no character template"), 1) << log.lines().size();
  // A direct call with no template must be refused as well, not only the timed creation.
  point.Spawn(nullptr);
  EXPECT_EQ(point.spawnedNpcAmt, 0);
}

}  // namespace
}  // namespace rl::test
