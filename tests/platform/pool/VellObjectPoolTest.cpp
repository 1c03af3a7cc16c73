/*
 * Exercises a pool that makes its copies up front and hands them out in a ring, and the one-shot
 * sound call built on it. The fixture defines two templates and loads a scene whose pool has
 * sounds as entry 0 and marks as entry 1; tests then spawn, recycle or destroy copies and look at
 * activity, parent and position. Sounds take their object from the pool of the running scene, so a
 * pool scene must be loaded before PlayClipAt can return a source. Timed returns move on only as
 * frames are run.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/pool/VellObjectPool.h"

namespace rl {
namespace {

// Clip lengths below are chosen to fall between multiples of this step, so a return never hangs on
// rounding at a frame's edge.
constexpr float kFrame = 0.1f;

// Counts how often its object was switched on, to see a reused copy start afresh.
class EnableProbe : public Component {
 public:
  // The BulletMark template names the component by this string, so the two must match.
  static constexpr const char* kTypeName = "EnableProbe";
  void onEnable() override { ++enables; }
  int enables = 0;
};

// Gives each test a fresh engine with audio and the pool installed. EnableProbe is registered here
// too, since the BulletMark template refers to it by type name.
class VellObjectPoolTest : public ::testing::Test {
 protected:
  VellObjectPoolTest() {
    installAudio(engine, PlatformOptions{});
    installPool(engine, PlatformOptions{});
    engine.registry().add<EnableProbe>();
    // The Linear rolloff is there to be recognised later: PlayClipAt must leave it alone while it
    // sets the fields it is given.
    EXPECT_TRUE(engine.templates().define("SoundObj", R"({"name": "SoundObj", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false, "rolloffMode": "Linear"}}]})"));
    EXPECT_TRUE(engine.templates().define("BulletMark", R"({"name": "BulletMark",
      "components": [{"type": "EnableProbe"}]})"));
  }

  // Entry numbers follow the order of objRegistry: 0 is SoundObj, 1 is BulletMark. The pool is
  // looked up straight after the load, with no frame between, so it has to be awake by the time
  // loadSceneText returns.
  VellObjectPool& loadPool(int soundCopies, int markCopies) {
    const std::string text = R"({"objects": [{"name": "ObjectPool", "components": [
      {"type": "VellObjectPool", "fields": {"objRegistry": [
        {"obj": "#SoundObj", "poolSize": )" +
                             std::to_string(soundCopies) + R"(},
        {"obj": "#BulletMark", "poolSize": )" +
                             std::to_string(markCopies) + "}]}}]}]}";
    EXPECT_TRUE(engine.scenes().loadSceneText("pool scene", text));
    return *VellObjectPool::instance(engine);
  }

  AudioClipPtr clip(float length) {
    return engine.service<Audio>()->clips().add(AudioClip{"pickup", length, 44100, 1, {}});
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(VellObjectPoolTest, CopiesAreMadeInactiveUnderThePoolWhenItWakes) {
  VellObjectPool& pool = loadPool(2, 3);
  ASSERT_EQ(pool.entryCount(), 2);
  ASSERT_EQ(pool.copies(1).size(), 3u);
  for (SceneObject* copy : pool.copies(1)) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), &pool.object());
    EXPECT_EQ(copy->component<EnableProbe>()->enables, 0) << "not woken before its first use";
  }
  // Children are counted after a frame has run, so whatever leaves during that frame is not
  // included: 2 sounds and 3 marks make 5.
  engine.frame(kFrame);
  EXPECT_EQ(pool.object().transform().children().size(), 5u) << "only the copies stay";
}

TEST_F(VellObjectPoolTest, SpawnTakesTheRingInOrderAndReusesTheOldestWithoutGrowing) {
  VellObjectPool& pool = loadPool(1, 3);
  // A copy of the list, taken before the first spawn, so that later results are compared with the
  // original order even if the pool changes its own.
  const std::vector<SceneObject*> ring = pool.copies(1);
  // Seven spawns over three copies visit indexes 0, 1, 2, 0, 1, 2, 0. None is recycled in between,
  // so from the fourth on the pool hands out copies still in use.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Vec3 at(float(i), 0, 2);
    SceneObject* mark = pool.SpawnPooledObjs(1, at, kIdentity);
    EXPECT_EQ(mark, ring[i % 3]) << "the oldest copy comes round again, even in use";
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_NEAR(mark->transform().position().x, at.x, 1e-5);
  }
  EXPECT_EQ(pool.copies(1).size(), 3u) << "the pool never grows";
  // A copy first wakes at its first use; each reuse switches it off and on, so it
  // starts afresh.
  EXPECT_EQ(ring[0]->component<EnableProbe>()->enables, 3);
}

TEST_F(VellObjectPoolTest, RecycleReparentsUnderThePoolAndDeactivates) {
  VellObjectPool& pool = loadPool(1, 2);
  SceneObject& wall = engine.createObject("Wall");
  SceneObject* mark = pool.SpawnPooledObjs(1, Vec3(1, 2, 3), kIdentity);
  // Stands for a mark stuck to something it hit: the copy is now outside the pool's own hierarchy
  // and recycling has to bring it back.
  mark->transform().setParent(&wall.transform());
  pool.RecyclePooledObj(1, *mark);
  EXPECT_EQ(mark->parent(), &pool.object());
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_NEAR(mark->transform().position().z, 3, 1e-5) << "keeps its place in the world";
}

TEST_F(VellObjectPoolTest, CopyDestroyedWithWhatItStuckToIsMadeAgain) {
  VellObjectPool& pool = loadPool(1, 1);
  SceneObject& crate = engine.createObject("Crate");
  SceneObject* mark = pool.SpawnPooledObjs(1, Vec3(0), kIdentity);
  mark->transform().setParent(&crate.transform());
  // The mark is a child of the crate and goes with it, which leaves a ring slot whose object is
  // gone. No frame runs before the next spawn, so the pool must cope at once.
  engine.destroy(crate);
  SceneObject* again = pool.SpawnPooledObjs(1, Vec3(0), kIdentity);
  // The new copy is not compared with the old pointer, which no longer refers to a live object.
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(pool.copies(1).size(), 1u);
}

TEST_F(VellObjectPoolTest, BadEntriesAreLoggedAndGiveNothing) {
  // A pool size of 0 keeps the entry but gives it no copies, so the test can tell an entry out of
  // range (7 of 2) from one that is empty (1). The capture starts after the load, so the final
  // count covers the two spawns alone.
  VellObjectPool& pool = loadPool(1, 0);
  LogCapture log;
  EXPECT_EQ(pool.SpawnPooledObjs(7, Vec3(0), kIdentity), nullptr);
  EXPECT_TRUE(
      log.contains("VellObjectPool on /ObjectPool: spawn with entry 7, but the pool has 2"));
  EXPECT_EQ(pool.SpawnPooledObjs(1, Vec3(0), kIdentity), nullptr);
  EXPECT_TRUE(log.contains("entry 1, which holds no copies"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(VellObjectPoolTest, PlayClipAtPlaysAtThePlaceAndReturnsTheObjectAfterTheClip) {
  VellObjectPool& pool = loadPool(2, 0);
  AudioSource* s =
      PlayAudioAtPos::PlayClipAt(engine, clip(0.45f), Vec3(5, 0, 1), 0.75f, 1, 1, 1, 500);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->transform().position().x, 5, 1e-5);
  EXPECT_FLOAT_EQ(s->volume, 0.75f);
  EXPECT_FLOAT_EQ(s->spatialBlend, 1);
  EXPECT_FLOAT_EQ(s->minDistance, 1);
  EXPECT_FLOAT_EQ(s->maxDistance, 500);
  EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear) << "the template's own settings stay";
  // Four frames reach 0.4 seconds, short of the clip's 0.45; the fifth reaches 0.5 and the object
  // goes back.
  engine.runFrames(4, kFrame);
  EXPECT_TRUE(s->object().activeSelf());
  engine.runFrames(1, kFrame);
  EXPECT_FALSE(s->object().activeSelf()) << "back in the pool after the clip's length";
  EXPECT_EQ(s->object().parent(), &pool.object());
}

TEST_F(VellObjectPoolTest, SoundObjectTakenAgainKeepsItsNewSoundToTheEnd) {
  loadPool(1, 0);
  AudioSource* first = PlayAudioAtPos::PlayClipAt(engine, clip(0.45f), Vec3(0), 1, 1, 1, 1, 500);
  // The first return is due at 0.45. Taking the copy again at 0.3 moves the end to 0.75: at 0.6 it
  // must still be active, and at 0.8 it must be back. If the first return were still pending, it
  // would cut the second sound off.
  engine.runFrames(3, kFrame);
  AudioSource* second = PlayAudioAtPos::PlayClipAt(engine, clip(0.45f), Vec3(0), 1, 0, 1, 1, 500);
  ASSERT_EQ(first, second) << "one copy in the ring";
  engine.runFrames(3, kFrame);
  EXPECT_TRUE(second->object().activeSelf()) << "the earlier return was dropped";
  engine.runFrames(2, kFrame);
  EXPECT_FALSE(second->object().activeSelf());
}

TEST_F(VellObjectPoolTest, PlayClipAtWithoutAPoolOrClipPlaysNothing) {
  LogCapture log;
  EXPECT_EQ(PlayAudioAtPos::PlayClipAt(engine, clip(1), Vec3(0), 1, 1, 1, 1, 500), nullptr);
  // The same call again, to show that the missing pool is reported once and not per sound.
  EXPECT_EQ(PlayAudioAtPos::PlayClipAt(engine, clip(1), Vec3(0), 1, 1, 1, 1, 500), nullptr);
  EXPECT_EQ(log.count("the scene has no VellObjectPool"), 1);
  loadPool(1, 0);
  EXPECT_EQ(PlayAudioAtPos::PlayClipAt(engine, nullptr, Vec3(0), 1, 1, 1, 1, 500), nullptr);
  // Still one line, so the null clip is turned down silently.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(VellObjectPoolTest, PoolWithoutAnAudioSourceOnItsSoundObjectGetsOne) {
  // Here entry 0, the one sounds are taken from, is a BulletMark without an AudioSource, so the
  // source that comes back must have been added to the copy.
  ASSERT_TRUE(engine.scenes().loadSceneText("bare pool", R"({"objects": [{"name": "Pool",
    "components": [{"type": "VellObjectPool", "fields": {"objRegistry": [
      {"obj": "#BulletMark", "poolSize": 1}]}}]}]})"));
  AudioSource* s = PlayAudioAtPos::PlayClipAt(engine, clip(0.2f), Vec3(0), 1, 1, 1, 1, 500);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace rl
