/*
 * Drives the soldier's gun in a loaded yard and checks burst length, scatter, damage, what a shot
 * passes or stops at, and its sound, flash and tracer. The tests don't wait for the brain to
 * notice anyone: sees() writes the brain's target fields, Fire or FireOneShot is called on the
 * gun, and the result is read from the gun, the player or the prop. loadYard must run before any
 * of the accessors, because it sets the soldier reference they go through and builds the objects
 * they look up. Tests that need a known line of fire set the gun's inaccuracy to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "enemies/AI.h"
#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/NPCAttack.h"
#include "mission/MissionFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "state/PlayerPref.h"

namespace rl::test {
namespace {

/// An open yard: the player standing at (0, 1, 10) with its body capsule (layer 11) and the
/// weapon effects holding the enemies' tracer, and a soldier with its gun spawned at the
/// origin. The soldier's own rifle (a collider of its own, layer 13) sits in front of its
/// eyes, in the way of every shot toward +Z.
class NPCAttackTest : public MissionFixture {
 protected:
  static constexpr Vec3 kPlayerAt{0, 1, 10};

  NPCAttackTest() {
    // The clip is registered here, before any test loads a yard, so it is already in the audio
    // service when the soldier is spawned.
    AudioClip clip;
    clip.name = "enemy_shot";
    clip.length = 0.5f;
    engine.service<Audio>()->clips().add(std::move(clip));
    PlayerPref::IsSoundOn = true;
    PlayerPref::IsPickArmor = false;
  }
  // The sound setting is static and outlives the fixture, so it is turned back on for whichever
  // test runs next after one that switched it off.
  ~NPCAttackTest() override { PlayerPref::IsSoundOn = true; }

  /// Loads the yard with `extraObjects` and spawns the soldier.
  void loadYard(const std::string& extraObjects = "") {
    // Extra objects are spliced in after a comma, and an empty string adds no comma, so the array
    // stays valid JSON. Pass several objects separated by commas, without a leading one.
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -10],
       "components": [{"type": "Camera"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
      {"name": "Effects", "children": [{"name": "NpcTracer", "components": [
        {"type": "ParticleSystem", "fields": {"emissionRate": 1, "startSpeed": 110,
          "startLifetime": 0.24, "maxParticles": 64, "loop": false, "playOnAwake": false}}]}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 1, 10], "components": [
        {"type": "FPSPlayer"},
        {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
        {"type": "WeaponEffects", "fields": {"npcTracerParticles": "/Effects/NpcTracer"}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]})" +
                              (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
    // A failed ASSERT returns from loadYard only. The calling test carries on, with no soldier
    // spawned for this yard.
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    engine.frame();
    std::ifstream file(std::string(RIDGELINE_TEST_DATA) + "/templates/GunShooter.json");
    std::stringstream text;
    text << file.rdbuf();
    // Tests call loadYard once per case on the same engine, so the template is defined the first
    // time and reused after that.
    if (!engine.templates().has("GunShooter")) {
      ASSERT_TRUE(engine.templates().define("GunShooter", text.str()));
    }
    shooter_ =
        Ref<SceneObject>(engine.spawn(*engine.templates().get("GunShooter"), Vec3(0), kIdentity));
    engine.frame();
  }

  /// A box of `size` at `at` on `layer` with `components` after its collider.
  static std::string box(const std::string& name, const Vec3& at, int layer,
                         const std::string& components = "", float size = 1) {
    // std::to_string writes a float in fixed notation, so 0.5 becomes 0.500000, which JSON accepts
    // as a number.
    const std::string s = std::to_string(size);
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
           R"(, "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
           std::to_string(at.z) + R"(], "components": [
             {"type": "BoxCollider", "fields": {"size": [)" +
           s + ", " + s + ", " + s + "]}}" + (components.empty() ? "" : ", " + components) + "]}";
  }

  SceneObject& shooter() { return *shooter_; }
  NPCAttack& gun() { return *shooter_->component<NPCAttack>(); }
  AI& brain() { return *shooter_->component<AI>(); }
  AudioSource& voice() { return *shooter_->component<AudioSource>(); }
  SceneObject& playerObject() { return object("/FPS Player"); }
  FPSPlayer& vitals() { return *playerObject().component<FPSPlayer>(); }
  FPSRigidBodyWalker& walker() { return *playerObject().component<FPSRigidBodyWalker>(); }
  ParticleSystem& tracer() { return *object("/Effects/NpcTracer").component<ParticleSystem>(); }
  Renderer& flash() { return *object("/GunShooter/Rifle/Flash").component<Renderer>(); }

  /// The soldier's brain has seen `target` at `seen`.
  void sees(SceneObject* target, const Vec3& seen, float targetEyeHeight = 0) {
    // The yard's player has no AI component, so TargetAIComponent stays null for it and is set
    // only for a character. That is how the tests tell the gun which kind of target it has.
    brain().target = target;
    brain().TargetAIComponent = target != nullptr ? target->component<AI>() : nullptr;
    brain().lastVisibleTargetPosition = seen;
    brain().targetEyeHeight = targetEyeHeight;
  }

  /// Fires a burst as the brain's shoot sequence does, calls `afterFirstShot`, and runs
  /// frames until the burst is over; returns how many shots it had.
  int burst(const std::function<void()>& afterFirstShot) {
    gun().Fire();
    afterFirstShot();
    // The highest value seen is kept, not the last one, so the count survives even if the gun
    // resets shotsFired when the burst ends.
    int most = gun().shotsFired;
    // The frame limit keeps a burst that never finishes from hanging the test; the check below
    // then reports it.
    for (int frame = 0; frame < 120 && !gun().doneShooting; ++frame) {
      engine.frame();
      most = std::max(most, gun().shotsFired);
    }
    EXPECT_TRUE(gun().doneShooting);
    // Let the gun cool so the next burst starts at once.
    runSeconds(0.2f);
    return most;
  }

 private:
  Ref<SceneObject> shooter_;
};

TEST_F(NPCAttackTest, ABurstHasItsShotsAndARandomExtraWhileTheTargetStands) {
  struct Case {
    const char* what;
    bool targetGone;
    std::set<int> counts;
  };
  // The set of counts must match exactly. Over 40 bursts a standing target has to give both 3 and
  // 4 and nothing else, while a target dropped right after Fire leaves every burst at one shot.
  const Case cases[] = {
      {"the player stays the target", false, {3, 4}},
      {"the target is dropped after the first shot", true, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadYard();
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
      // The target is set again for each burst, because the dropped-target case leaves it null.
      // The seen point is 5 m to the side of where the player really stands.
      sees(&playerObject(), {5, 1, 10});
      seen.insert(burst([&] {
        if (c.targetGone) {
          sees(nullptr, {5, 1, 10});
        }
      }));
    }
    EXPECT_EQ(seen, c.counts);
  }
}

TEST_F(NPCAttackTest, TheAimIsExactUpCloseAndScatteredByTheTargetsKindFartherOut) {
  struct Case {
    const char* what;
    Vec3 seen;
    bool character;
    bool crouched;
    bool prone;
    bool exact;
    float raisedBy;  // the player's eye height added to the aim
  };
  // An eye height of 0.6 is handed over in every case, but only the standing player at 8 m gets it
  // added: seen at (0, 0, 8), the aim centres on (0, 0.6, 8). Up close, at 2 and 2.4 m, the aim is
  // the seen point itself.
  const Case cases[] = {
      {"a character at 2 m", {0, 0, 2}, true, false, false, true, 0},
      {"the player at 2.4 m", {0, 0, 2.4f}, false, false, false, true, 0},
      {"a character at 8 m", {0, 0, 8}, true, false, false, false, 0},
      {"the player standing at 8 m", {0, 0, 8}, false, false, false, false, 0.6f},
      {"the player crouched at 8 m", {0, 0, 8}, false, true, false, false, 0},
      {"the player prone at 8 m", {0, 0, 8}, false, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The other object needs an AI so that sees() fills TargetAIComponent and the gun treats it as
    // a character. It can stand far off at x = 30, since the aim is checked against the seen point
    // and not against where the target is.
    loadYard(R"({"name": "Other", "position": [30, 0, 0],
                 "components": [{"type": "AI", "fields": {"spawned": true}}]})");
    walker().crouched = c.crouched;
    walker().prone = c.prone;
    SceneObject* target = c.character ? &object("/Other") : &playerObject();
    sees(target, c.seen, 0.6f);
    const Vec3 centre = c.seen + Vec3(0, c.raisedBy, 0);
    float widest = 0;
    for (int shot = 0; shot < 60; ++shot) {
      gun().FireOneShot();
      const Vec3 off = gun().targetPos - centre;
      if (c.exact) {
        // Compared without a tolerance: close up, no random offset at all may be added.
        ASSERT_EQ(gun().targetPos, c.seen);
        continue;
      }
      for (int axis = 0; axis < 3; ++axis) {
        // Each axis is bounded separately, so the scatter fills a box and not a sphere. The small
        // slack covers float rounding.
        ASSERT_LE(std::abs(off[axis]), gun().inaccuracy + 1e-4f) << axis;
        widest = std::max(widest, std::abs(off[axis]));
      }
    }
    if (!c.exact) {
      // The bound above would also hold for a gun that never scattered. Of the 180 offsets, 60
      // shots on three axes, at least one must therefore pass 80% of the inaccuracy.
      EXPECT_GT(widest, gun().inaccuracy * 0.8f) << "the shots scatter";
    }
  }
}

TEST_F(NPCAttackTest, AShotHurtsThePlayerByDamageToTwiceDamageThroughBodyAndLeanCollider) {
  struct Case {
    const char* what;
    Vec3 seen;
  };
  // The lean box stands apart from the body capsule, so each case can reach the player's hit
  // points through one collider only.
  const Case cases[] = {
      {"the body capsule (layer 11)", kPlayerAt},
      {"the lean collider (layer 20)", {4, 0.4f, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadYard(box("Lean", {4, 0.4f, 6}, 20, R"({"type": "LeanColliderDamage"})", 0.6f));
    gun().inaccuracy = 0;
    // Twenty shots at no more than 20 each take at most 400, so the player outlives the whole loop
    // and every loss can be measured.
    vitals().hitPoints = 1000;
    for (int shot = 0; shot < 20; ++shot) {
      sees(&playerObject(), c.seen);
      walker().crouched = true;  // aimed where seen
      const float before = vitals().hitPoints;
      gun().FireOneShot();
      ASSERT_TRUE(gun().hitObject);
      EXPECT_GE(gun().damageAmt, 10);
      EXPECT_LE(gun().damageAmt, 20);
      // The loss must equal the damage the gun says it rolled for this shot, so neither collider
      // may scale it or apply it twice.
      EXPECT_NEAR(before - vitals().hitPoints, gun().damageAmt, 1e-3f);
    }
    // No frame runs between the shots, so no tracer reaches the end of its 0.24 s life and all 20
    // can be counted.
    EXPECT_EQ(tracer().particleCount(), 20) << "one tracer per shot";
  }
}

TEST_F(NPCAttackTest, APropOnTheSceneryLayerTakesTheShotPastTheSoldiersOwnRifle) {
  struct Case {
    const char* what;
    std::string component;
    std::function<bool(SceneObject&, float damage)> hit;
  };
  // The crate's 5 hit points are less than the smallest roll of 10, so one shot breaks it. The
  // barrel's 1000 are far more than the largest, so it survives and its exact loss can be read.
  const Case cases[] = {
      {"a crate breaks", R"({"type": "BreakableObject", "fields": {"hitPoints": 5}})",
       [](SceneObject& prop, float) { return prop.component<BreakableObject>()->broken; }},
      {"a hanging plate drops",
       R"({"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "AppleFall"})",
       [](SceneObject& prop, float) { return prop.component<RigidBody>()->useGravity; }},
      {"a barrel takes the damage", R"({"type": "ExplosiveObject", "fields": {"hitPoints": 1000}})",
       [](SceneObject& prop, float damage) {
         return std::abs(prop.component<ExplosiveObject>()->hitPoints - (1000 - damage)) < 1e-3f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prop is centred at the soldier's eye height straight along +Z, which puts the rifle
    // between the two.
    loadYard(box("Prop", {0, 0.4f, 5}, 0, c.component, 0.5f));
    sees(&playerObject(), {0, 0.4f, 5});
    gun().inaccuracy = 0;
    walker().crouched = true;
    gun().FireOneShot();
    ASSERT_TRUE(gun().hitObject);
    // Both the rifle and the prop must be in the list. The rifle comes first, yet the prop takes
    // the damage, so a gun that used only the first hit would fail here.
    ASSERT_GE(gun().hits.size(), 2u);
    EXPECT_EQ(&gun().hits[0].collider->object(), &object("/GunShooter/Rifle"))
        << "the ray first meets the soldier's own rifle";
    EXPECT_TRUE(c.hit(object("/Prop"), gun().damageAmt));
  }
}

TEST_F(NPCAttackTest, AShotEndsAtTheAimPointSoATargetThatMovedOnIsMissed) {
  struct Case {
    const char* what;
    float movedBy;  // times as far along the line of fire
    bool hit;
  };
  const Case cases[] = {
      {"the target stayed", 1, true},
      {"the target stepped back along the line of fire", 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 eyes{0, 0.4f, 0};
    // The barrel slides along the line from the eyes through the aim point. With a factor of 1.5
    // the offset (3, 0, 6) becomes (4.5, 0, 9), so the barrel stands at (4.5, 0.4, 9): still in
    // line, but beyond the point where the shot ends.
    loadYard(box("Barrel", eyes + (Vec3(3, 0.4f, 6) - eyes) * c.movedBy, 0,
                 R"({"type": "ExplosiveObject", "fields": {"hitPoints": 1000}})", 0.5f));
    sees(&playerObject(), {3, 0.4f, 6});
    gun().inaccuracy = 0;
    walker().crouched = true;
    gun().FireOneShot();
    EXPECT_EQ(gun().hitObject, c.hit);
    // Both the gun's flag and the barrel's own hit points are checked, so a reported hit has to be
    // a real one.
    EXPECT_EQ(object("/Barrel").component<ExplosiveObject>()->hitPoints < 1000, c.hit);
  }
}

TEST_F(NPCAttackTest, FriendlyFireReachesAnotherSoldiersHitLocation) {
  // The comrade is on layer 13, the same as the soldier's own rifle, so the gun can't pass over
  // that whole layer. At x = -3 it is off the +Z line that the rifle covers, which is why it is
  // expected as the first hit.
  loadYard(box("Comrade", {-3, 0.4f, 6}, 13,
               R"({"type": "CharacterDamage"}, {"type": "LocationDamage"})", 0.6f));
  sees(&playerObject(), {-3, 0.4f, 6});
  gun().inaccuracy = 0;
  walker().crouched = true;
  const float before = vitals().hitPoints;
  gun().FireOneShot();
  ASSERT_TRUE(gun().hitObject);
  ASSERT_FALSE(gun().hits.empty());
  EXPECT_EQ(&gun().hits[0].collider->object(), &object("/Comrade"));
  EXPECT_EQ(vitals().hitPoints, before) << "the player stood out of the line";
}

TEST_F(NPCAttackTest, WithTheSoundOffAShotIsSilentButItsFlashAndTracerShow) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    // The setting is written before the yard is loaded, so the soldier is spawned and started
    // under it.
    PlayerPref::IsSoundOn = soundOn;
    loadYard();
    sees(&playerObject(), {5, 1, 10});
    EXPECT_FALSE(flash().enabled());
    gun().Fire();
    engine.frame();
    EXPECT_TRUE(flash().enabled());
    EXPECT_GE(tracer().particleCount(), 1);
    ASSERT_EQ(voice().oneShots().size(), soundOn ? 1u : 0u);
    // With the sound off, the clip and the pitch are still set on the source; only the one-shot is
    // left out.
    EXPECT_EQ(voice().clip, gun().firesnd);
    EXPECT_GE(voice().pitch, gun().fireFxRandPitch);
    EXPECT_LE(voice().pitch, 1);
    if (soundOn) {
      // What counts is the loudness heard, the product of the one-shot's scale and the source's
      // volume, so the two may be divided in any way that gives 0.8.
      EXPECT_FLOAT_EQ(voice().oneShots()[0].volumeScale * voice().volume, 0.8f);
    }
    for (int frame = 0; frame < 120 && !gun().doneShooting; ++frame) {
      engine.frame();
    }
    runSeconds(0.1f);
    EXPECT_FALSE(flash().enabled()) << "the flash goes out after the burst";
  }
}

}  // namespace
}  // namespace rl::test
