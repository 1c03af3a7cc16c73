/*
 * Calls the weapon effects directly, without firing a gun, and reads the outcome from the particle
 * systems, the playing sounds and the pooled marks. The surface's tag picks the burst and the
 * sound, and the rifle's firing mode and pellet count set the loudness. Particles and sounds pile
 * up from call to call, so table rows clear them first, while other tests count on the running
 * total. Some choices persist between calls, such as the last sound played and whether bursts are
 * turned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/CameraControl.h"
#include "player/ShotRangeFixture.h"
#include "state/PlayerPref.h"

namespace rl::test {
namespace {

class WeaponEffectsTest : public ShotRangeFixture {
 protected:
  WeaponEffectsTest() {
    loadShotRange();
    engine.runFrames(2);
  }
  // The sound setting is static and outlives the fixture. Restoring it here also covers a test
  // that stops early on a failed assertion.
  ~WeaponEffectsTest() override { PlayerPref::IsSoundOn = true; }

  void clearEffects() {
    for (const char* surface : kSurfaces) {
      burst(surface).Clear();
    }
    // Hands the copies of pool entry 0 back, so that the next hit's sound is the only one found.
    for (SceneObject* copy : pool().copies(0)) {
      pool().RecyclePooledObj(0, *copy);
    }
  }
  // Adds up the bursts of all surfaces, so a burst from the wrong system shows up as a surplus.
  int particlesShown() {
    int total = 0;
    for (const char* surface : kSurfaces) {
      total += burst(surface).particleCount();
    }
    return total;
  }
  /// The clip names of the sounds playing now.
  std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (AudioSource* source : soundsPlaying()) {
      // A source without a clip gets a placeholder name, so it appears in a failed comparison
      // instead of being read through a null pointer.
      names.push_back(source->clip ? source->clip->name : "(none)");
    }
    return names;
  }
};

TEST_F(WeaponEffectsTest, EachSurfaceShowsItsBurstAndPlaysItsGunOrMeleeSound) {
  struct Case {
    const char* tag;
    const char* impact;
    const char* gunSound;
    const char* meleeSound;
    bool rotate;
  };
  // Water and glass use the gun sound for melee blows too. Concrete has no entry of its own: it
  // borrows the metal burst, but plays the default sounds and is not turned.
  const Case cases[] = {
      {"Dirt", "Dirt", "default_gun", "default_melee", true},
      {"Metal", "Metal", "metal_gun", "metal_melee", true},
      {"Wood", "Wood", "wood_gun", "wood_melee", true},
      {"Water", "Water", "water_gun", "water_gun", false},
      {"Glass", "Glass", "glass_gun", "glass_gun", false},
      {"Flesh", "Flesh", "flesh_gun", "flesh_melee", false},
      {"Stone", "Stone", "stone_gun", "stone_melee", true},
      {"Concrete", "Metal", "default_gun", "default_melee", false},
  };
  for (const Case& c : cases) {
    SceneObject& target = box("target", 0, c.tag);
    for (bool melee : {false, true}) {
      SCOPED_TRACE(std::string(c.tag) + (melee ? ", melee" : ", gun"));
      clearEffects();
      const Vec3 at{1, 2, 3};
      EXPECT_TRUE(
          effects().ImpactEffects(*target.component<Collider>(), at, false, melee, Vec3(0, 0, -1)));
      // The total equals this one system's count only if the other systems emitted nothing.
      EXPECT_EQ(particlesShown(), burst(c.impact).particleCount()) << "one burst only";
      // The emission rate, rounded to a whole number, serves as the number of particles in one
      // burst.
      EXPECT_EQ(burst(c.impact).particleCount(), std::lround(burst(c.impact).emissionRate));
      EXPECT_FLOAT_EQ(object(std::string("/Impacts/") + c.impact).transform().position().z, 3);
      EXPECT_EQ(soundNames(), std::vector<std::string>{melee ? c.meleeSound : c.gunSound});
      EXPECT_EQ(effects().rotateParticle, c.rotate);
    }
    engine.destroy(target);
  }
}

TEST_F(WeaponEffectsTest, ASurfaceWithoutSoundsRepeatsTheLastOneAndSoundOffIsSilent) {
  SceneObject& metal = box("plate", 0, "Metal");
  SceneObject& glass = box("pane", 0, "Glass");
  // The list has an entry but no clip in it, which must count as having no sound.
  effects().glassImpactSounds = {nullptr};
  // The metal hit comes first to set the sound that the silent glass then repeats.
  effects().ImpactEffects(*metal.component<Collider>(), Vec3(0), false, false, kUp);
  clearEffects();
  effects().ImpactEffects(*glass.component<Collider>(), Vec3(0), false, false, kUp);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"metal_gun"});

  clearEffects();
  // Cleared just before, so the two particles counted below come from this hit alone.
  PlayerPref::IsSoundOn = false;
  effects().ImpactEffects(*metal.component<Collider>(), Vec3(0), false, false, kUp);
  EXPECT_TRUE(soundsPlaying().empty());
  EXPECT_EQ(particlesShown(), 2) << "the burst shows all the same";
}

TEST_F(WeaponEffectsTest, TheImpactSoundIsQuieterForShotgunPelletsAndAutomaticFire) {
  struct Case {
    const char* what;
    bool npc;
    bool melee;
    int pellets;
    bool selectable;
    bool singleShots;
    float volume;
  };
  // The first two rows carry eight pellets and still expect full volume, so an enemy's shot or a
  // melee blow outranks the shotgun rule. The last row has single shots set but no choice of mode,
  // and gets the automatic's 0.8: full volume needs both flags.
  const Case cases[] = {
      {"an enemy's shot", true, false, 8, false, false, 1},
      {"a melee blow", false, true, 8, false, false, 1},
      {"a shotgun pellet", false, false, 8, true, true, 0.2f},
      {"a rifle set to single shots", false, false, 1, true, true, 1},
      {"a rifle on automatic", false, false, 1, true, false, 0.8f},
      {"a gun without a fire-mode choice", false, false, 1, false, true, 0.8f},
  };
  SceneObject& wall = box("wall", 0, "Dirt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearEffects();
    rifle().projectileCount = c.pellets;
    rifle().fireModeSelectable = c.selectable;
    rifle().semiAutoSelected = c.singleShots;
    effects().ImpactEffects(*wall.component<Collider>(), Vec3(0), c.npc, c.melee, kUp);
    const std::vector<AudioSource*> sounds = soundsPlaying();
    // Stops the test unless there is exactly one sound, since the next line reads the first
    // element.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[0]->volume, c.volume);
  }
}

TEST_F(WeaponEffectsTest, TurningABurstAlongTheNormalLeavesTheParticlesBeforeItAlone) {
  ParticleSystem& chips = burst("Wood");  // three a burst, straight ahead at 4 m/s
  // Set by hand here, since no impact runs in this test to choose it.
  effects().rotateParticle = false;
  effects().EmitRotatedParticle(chips, kUp);
  ASSERT_EQ(chips.particleCount(), 3);
  for (const Particle& p : chips.particles()) {
    EXPECT_FLOAT_EQ(p.velocity.z, 4) << "an unturned burst flies as its system sends it";
  }

  effects().rotateParticle = true;
  effects().EmitRotatedParticle(chips, kUp);
  ASSERT_EQ(chips.particleCount(), 6);
  // New particles are added behind the old ones, so indexes 0 to 2 are the first burst and 3 to 5
  // the turned one.
  for (int i = 0; i < 6; ++i) {
    const Vec3 v = chips.particles()[static_cast<size_t>(i)].velocity;
    if (i < 3) {
      EXPECT_FLOAT_EQ(v.z, 4) << "particle " << i << " was there before";
    } else {
      EXPECT_FLOAT_EQ(v.x, 0) << "particle " << i;
      EXPECT_FLOAT_EQ(v.z, 0) << "particle " << i;
      // Turning also varies the speed, between 0.1 and 1.75 times the system's 4 m/s, so a turned
      // particle rises at 0.4 to 7 m/s.
      EXPECT_GE(v.y, 4 * 0.1f) << "particle " << i;
      EXPECT_LE(v.y, 4 * 1.75f) << "particle " << i;
    }
  }
}

TEST_F(WeaponEffectsTest, TracersStreakAheadOfTheShotAndBubblesRiseBehindItUnderWater) {
  ParticleSystem& mine = *object("/PlayerTracer").component<ParticleSystem>();
  ParticleSystem& theirs = *object("/NpcTracer").component<ParticleSystem>();
  ParticleSystem& bubbles = *object("/Bubbles").component<ParticleSystem>();
  const Vec3 from{0, 1.6f, 0};
  const Vec3 along = glm::normalize(Vec3(1, 0, 1));

  // The two numbers are the distances along the shot: the streak starts 2 ahead of the origin and
  // bubbles 1 behind it. The last flag marks the player's own shot.
  effects().BulletTracers(along, from, 2, 1, true);
  ASSERT_EQ(mine.particleCount(), 1);
  const Vec3 at = mine.transform().position();
  EXPECT_NEAR(glm::length(at - (from + along * 2.0f)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(mine.particles().back().velocity - along * 300.0f), 0, 1e-2f)
      << "the streak flies straight along the shot";
  EXPECT_EQ(theirs.particleCount(), 0);

  effects().BulletTracers(along, from, 2, 1, false);
  EXPECT_EQ(theirs.particleCount(), 1) << "an enemy's shot";
  // In third person the player's shots use the same tracer system as the enemies', so that count
  // grows and the player's own stays at one.
  object("/Main Camera").component<CameraControl>()->thirdPersonActive = true;
  effects().BulletTracers(along, from, 2, 1, true);
  EXPECT_EQ(theirs.particleCount(), 2) << "the player's shot seen from behind";
  object("/Main Camera").component<CameraControl>()->thirdPersonActive = false;

  // Holding breath is what marks the shooter as under water. The first-person view is restored
  // above so that only this flag differs from the first call.
  walker().holdingBreath = true;
  effects().BulletTracers(along, from, 2, 1, true);
  EXPECT_EQ(mine.particleCount(), 1) << "no streak under water";
  EXPECT_EQ(bubbles.particleCount(), 1);
  EXPECT_NEAR(glm::length(bubbles.transform().position() - (from - along)), 0, 1e-4f);
  EXPECT_NEAR(glm::dot(bubbles.transform().forward(), along), 1, 1e-4f);
}

TEST_F(WeaponEffectsTest, AMarkRidesOnWhatWasHitAtItsOwnSize) {
  struct Case {
    const char* what;
    Vec3 parentScale;
    Vec3 ownScale;
    Vec3 holderScale;
  };
  // The holder's scale is the inverse of everything above it: a part scaled 2 by 4 needs 0.5 by
  // 0.25, and a model scaled by 3 needs a third, even when the part itself is unscaled.
  const Case cases[] = {
      {"a scaled object", Vec3(1), {2, 4, 1}, {0.5f, 0.25f, 1}},
      {"an unscaled part of a scaled model", Vec3(3), Vec3(1), Vec3(1.0f / 3)},
      {"an unscaled object", Vec3(1), Vec3(1), Vec3(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& model = engine.createObject("model");
    model.transform().setLocalScale(c.parentScale);
    SceneObject& part = box("part", 0, "Metal");
    part.transform().setParent(&model.transform(), false);
    part.transform().setLocalScale(c.ownScale);
    const Vec3 point = part.transform().position() + Vec3(0, 0, -0.5f);
    effects().BulletMarks(hitOn(part, point), false);

    const std::vector<SceneObject*> marks = marksOut();
    ASSERT_EQ(marks.size(), 1u);
    Transform& holder = marks[0]->transform();
    EXPECT_EQ(holder.parent(), &part.transform());
    EXPECT_NEAR(glm::length(holder.localScale() - c.holderScale), 0, 1e-5f);
    // The mark sits 0.025 off the surface along its normal, which here points to -Z.
    EXPECT_NEAR(glm::length(holder.position() - (point + Vec3(0, 0, -0.025f))), 0, 1e-4f);
    ASSERT_EQ(holder.childCount(), 1);
    const Transform& decal = *holder.child(0);
    EXPECT_NEAR(glm::dot(decal.up(), Vec3(0, 0, -1)), 1, 1e-4f) << "laid on the surface";
    // The size variation is on the decal, not on its holder, whose scale has to stay the exact
    // inverse checked above.
    EXPECT_GE(decal.localScale().x, 0.75f);
    EXPECT_LE(decal.localScale().x, 1.25f);
    EXPECT_FLOAT_EQ(decal.localScale().y, 1);
    // The mark hangs under the part, so it goes back to the pool before the model and its children
    // are destroyed.
    pool().RecyclePooledObj(kMarkEntry, *marks[0]);
    engine.destroy(model);
  }
}

}  // namespace
}  // namespace rl::test
