/*
 * Checks the small sounds and motions around the player: ejected shells, a rattling fence and a
 * rustling bush. Shell and fence sounds come from a pool of sound objects, so counting how often
 * those are switched on tells how many sounds were played. The bush plays through an audio source
 * of its own, whose one-shots are read instead. A yard is loaded first, then a shell is taken from
 * the pool or a test body is moved into a trigger, and frames are stepped so that physics reports
 * the contacts.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "player/FenceRustle.h"
#include "player/FoliageRustle.h"
#include "player/ShellEjection.h"

namespace rl::test {
namespace {

// Counts the sounds played at a position: each one switches a pooled sound object on.
class SoundCount : public Component {
 public:
  static constexpr const char* kTypeName = "SoundCount";
  // The count runs on through reuse of the same copy. Expecting 0 sounds also relies on the pool
  // filling itself without switching its copies on.
  void onEnable() override { ++plays; }
  int plays = 0;
};

// Counts the contacts of a shell with the ground.
class BounceCount : public Component {
 public:
  static constexpr const char* kTypeName = "BounceCount";
  // Counts contacts as they begin, so a shell lying still adds nothing and has to leave the floor
  // to be counted again.
  void onCollisionEnter(const Collision&) override { ++bounces; }
  int bounces = 0;
};

// Index of the shells in the pool's `objRegistry`; the sound objects are entry 0. Both must follow
// the order of the list in `loadYard`.
constexpr int kShellEntry = 1;

/// A yard with a floor, the mission's pool (sound objects, then shells), the main camera
/// with its weapon holder, the player with its footsteps, a fence and a bush.
class FeedbackEffectsTest : public MissionFixture {
 protected:
  // The counters and the sound template have to be known before a yard is loaded, because the
  // pool's list names the template and the template names `SoundCount`. A constructor cannot use
  // the ASSERT macros, hence EXPECT.
  FeedbackEffectsTest() {
    engine.registry().add<SoundCount>();
    engine.registry().add<BounceCount>();
    EXPECT_TRUE(engine.templates().define("SoundObj", R"({"name": "SoundObj", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}}, {"type": "SoundCount"}]})"));
  }

  // Both arguments are pasted in behind a first field, so a text that is not empty must begin with
  // a comma. The player hangs at y = 30, out of reach of the triggers, and serves as the source of
  // speed and of footstep settings.
  void loadYard(const std::string& fenceFields = "", const std::string& footstepFields = "") {
    const std::string scene = R"({"objects": [
      {"name": "Pool", "components": [{"type": "VellObjectPool", "fields": {"objRegistry": [
        {"obj": "#SoundObj", "poolSize": 6}, {"obj": "#Shell", "poolSize": 2}]}}]},
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player",
                                              "weaponObj": "/Main Camera/Weapons"}}],
       "children": [{"name": "Weapons", "position": [0.2, -0.2, 0.4]}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 30, 0], "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "Footsteps", "fields": {"foliageRustleVol": 0.6)" +
                              footstepFields + R"(}}]},
      {"name": "Fence", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 2, 0.2], "isTrigger": true}},
        {"type": "FenceRustle", "fields": {"rustleVol": 0.8)" +
                              fenceFields + R"(}}]},
      {"name": "Bush", "position": [-10, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}},
        {"type": "FoliageRustle"}]}]})";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    engine.frame();
  }

  VellObjectPool& pool() { return *VellObjectPool::instance(engine); }
  int soundsPlayed() {
    int plays = 0;
    // Plays may be spread over the six copies, so the counts of all of them are added up.
    for (SceneObject* copy : pool().copies(0)) {
      plays += copy->component<SoundCount>()->plays;
    }
    return plays;
  }

  /// Takes a shell from the pool at `at` and starts it as a weapon does.
  ShellEjection& eject(const Vec3& at, const ShellLaunch& launch) {
    SceneObject* shell = pool().SpawnPooledObjs(kShellEntry, at, kIdentity);
    EXPECT_NE(shell, nullptr);
    ShellEjection& e = *shell->component<ShellEjection>();
    // The launch settings are handed over after the shell has left the pool, on each ejection,
    // since a reused shell comes from an earlier flight.
    e.InitializeShell(launch);
    return e;
  }

  /// A body of `layer` that walks into a trigger at `place` and out again.
  SceneObject& toucher(int layer) {
    SceneObject& t = engine.createObject("Toucher");
    t.setLayer(layer);
    t.transform().setPosition({0, 50, 0});
    t.addComponent<RigidBody>().isKinematic = true;
    t.addComponent<BoxCollider>().size = {0.5f, 1.6f, 0.5f};
    return t;
  }
  // Three frames inside and three outside give physics time to report the entry and the exit.
  // Without the way out a second touch would not be a new entry.
  void touch(SceneObject& t, const Vec3& place) {
    t.transform().setPosition(place);
    engine.runFrames(3);
    t.transform().setPosition({0, 50, 0});
    engine.runFrames(3);
  }
};

TEST_F(FeedbackEffectsTest, AShellSoundsAtItsFirstLandingOnlyAndGoesBackToThePoolOnTime) {
  const struct {
    const char* name;
    bool soundOn;
    std::string sounds;
    int plays;
  } kCases[] = {
      {"sound on", true, "", 1},
      {"sound off", false, "", 0},
      {"no shell sounds", true, R"(, "shellSounds": [])", 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    loadYard();
    // The setting is shared by the whole program and outlives the scene, so it is put back below
    // before the results are checked.
    PlayerPref::IsSoundOn = k.soundOn;
    // The text in `sounds` is not loaded into the scene; it only marks the row whose lists are
    // emptied here. Both pooled shells are cleared, since either may be the one handed out.
    if (!k.sounds.empty()) {
      for (SceneObject* copy : pool().copies(kShellEntry)) {
        copy->component<ShellEjection>()->shellSounds.clear();
      }
    }
    ShellEjection& shell =
        eject({0, 0.4f, 0}, {.shellDuration = 2, .shellRBPoolIndex = kShellEntry});
    BounceCount& bounces = shell.object().addComponent<BounceCount>();
    // Three drops onto the floor, each a fresh contact.
    for (int drop = 0; drop < 3; ++drop) {
      shell.transform().setPosition({0, 0.4f, 0});
      shell.object().component<RigidBody>()->velocity = Vec3(0);
      runSeconds(0.5f);
    }
    PlayerPref::IsSoundOn = true;
    // Three or more contacts with a single sound prove the rule of the first landing; without this
    // check a shell that never bounced would pass too.
    EXPECT_GE(bounces.bounces, 3);
    EXPECT_EQ(soundsPlayed(), k.plays);
    EXPECT_TRUE(shell.object().activeSelf()) << "still out 1.5 s after its ejection";
    // Adds up to 2.1 s since the ejection, just over the `shellDuration` of 2.
    runSeconds(0.6f);
    EXPECT_FALSE(shell.object().activeSelf()) << "back after shellDuration";
    EXPECT_EQ(shell.object().parent(), &pool().object());
  }
}

TEST_F(FeedbackEffectsTest, AShellTakenAgainFromThePoolHasItsLandingSoundToCome) {
  loadYard();
  // The pool has two shells, so three rounds must use at least one of them again. A shell that
  // still remembered its landing would leave the total behind the round number.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    eject({0, 0.3f, 0}, {.shellDuration = 1, .shellRBPoolIndex = kShellEntry});
    // Longer than the shell's 1 s, so it is back in the pool before the next round takes one.
    runSeconds(1.2f);
    EXPECT_EQ(soundsPlayed(), round);
  }
}

TEST_F(FeedbackEffectsTest, AFreshShellRidesWithTheWeaponHolderThenFliesWithThePlayersSpeed) {
  loadYard();
  SceneObject& holder = object("/Main Camera/Weapons");
  RigidBody& playerBody = *object("/FPS Player").component<RigidBody>();
  // Given before the ejection, so that the shell has a speed to take over when it comes free.
  playerBody.velocity = {3, 0, 0};
  ShellEjection& shell = eject(holder.transform().position(),
                               {.shellRBPoolIndex = kShellEntry, .shellParentTime = 0.25f});
  RigidBody& body = *shell.object().component<RigidBody>();
  EXPECT_FLOAT_EQ(body.maxAngularVelocity, ShellEjection::kMaxSpin);
  EXPECT_GT(glm::length(body.angularVelocity), 1) << "spun by the ejection";
  EXPECT_EQ(shell.object().parent(), &holder) << "it follows the view";
  // The shell stays with the holder for 0.25 s, so it is looked at on both sides of that: after
  // 0.1 s and after 0.3 s.
  runSeconds(0.1f);
  EXPECT_TRUE(shell.parentState);
  runSeconds(0.2f);
  EXPECT_FALSE(shell.parentState);
  EXPECT_EQ(shell.object().parent(), nullptr) << "free in the world";
  EXPECT_NEAR(body.velocity.x, 3, 0.3f) << "with the player's speed";
}

TEST_F(FeedbackEffectsTest, AFenceRattlesAtMostOnceASecondForThePlayerAndCharactersOnly) {
  // Layer 11 is the player's in the yard and 13 stands for a character's hit location; 0 and 9
  // must stay silent. A second touch after 0.5 s falls inside the fence's pause of one second, one
  // after 1.2 s falls outside it.
  const struct {
    const char* name;
    int layer;
    float secondTouchAfter;
    std::string list;
    int rattles;
  } kCases[] = {
      {"player twice within a second", 11, 0.5f, R"(, "fenceRustles": ["fence_rustle"])", 1},
      {"player twice a while apart", 11, 1.2f, R"(, "fenceRustles": ["fence_rustle"])", 2},
      {"a character's hit location", 13, 1.2f, R"(, "fenceRustles": ["fence_rustle"])", 2},
      {"a crate", 0, 1.2f, R"(, "fenceRustles": ["fence_rustle"])", 0},
      {"a shell", 9, 1.2f, R"(, "fenceRustles": ["fence_rustle"])", 0},
      {"an empty list", 11, 1.2f, "", 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    loadYard(k.list);
    // A second goes by first, so that the first touch does not fall into the opening second of the
    // level.
    runSeconds(1);
    PlayerPref::IsSoundOn = false;  // a fence does not ask the sound setting
    SceneObject& t = toucher(k.layer);
    touch(t, {10, 1, 0});
    runSeconds(k.secondTouchAfter);
    touch(t, {10, 1, 0});
    PlayerPref::IsSoundOn = true;
    // Each row loads its own yard with a new pool, so the total belongs to this row alone.
    EXPECT_EQ(soundsPlayed(), k.rattles);
    if (k.rattles > 0) {
      EXPECT_FLOAT_EQ(object("/Fence").component<FenceRustle>()->rustleVol, 0.8f);
    }
  }
}

TEST_F(FeedbackEffectsTest, FoliageRustlesWithThePlayersRustlesForThePlayerAndCharactersOnly) {
  // The bush is given no fields of its own: its sounds and its volume of 0.6 come from the
  // player's footsteps, so the list is passed as a footstep field.
  const struct {
    const char* name;
    int layer;
    std::string list;
    size_t rustles;
  } kCases[] = {
      {"the player", 11, R"(, "foliageRustles": ["foliage_rustle"])", 1},
      {"a character's hit location", 13, R"(, "foliageRustles": ["foliage_rustle"])", 1},
      {"a crate", 0, R"(, "foliageRustles": ["foliage_rustle"])", 0},
      {"an empty list", 11, "", 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    loadYard("", k.list);
    const FoliageRustle& bush = *object("/Bush").component<FoliageRustle>();
    // Stops here if the bush has made no source, because the next line dereferences it.
    ASSERT_NE(bush.rustleFx.get(), nullptr);
    const AudioSource& fx = *bush.rustleFx;
    EXPECT_FLOAT_EQ(fx.volume, 0.6f) << "the footsteps' foliage volume";
    EXPECT_FLOAT_EQ(fx.spatialBlend, 1);
    EXPECT_FLOAT_EQ(fx.maxDistance, FoliageRustle::kHearingDistance);
    EXPECT_EQ(fx.rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(fx.dopplerLevel, 0);
    PlayerPref::IsSoundOn = false;  // foliage does not ask the sound setting
    SceneObject& t = toucher(k.layer);
    // The body stays inside the bush, so there is one entry and one rustle to find.
    t.transform().setPosition({-10, 1, 0});
    engine.runFrames(3);
    PlayerPref::IsSoundOn = true;
    EXPECT_EQ(fx.oneShots().size(), k.rustles);
  }
}

}  // namespace
}  // namespace rl::test
