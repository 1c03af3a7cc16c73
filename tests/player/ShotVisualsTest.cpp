/*
 * Tests what the rifle shows around a shot: flash, light, smoke, ejected shells and the roll of
 * the model while strafing. The constructor builds on the shot range by hanging the missing parts
 * on the rifle and wiring them to its fields. The tests then call the rifle's methods directly or
 * start its sequences, let frames pass, and read the state of those parts and of the pool's
 * copies. Timed effects are checked at moments before and after their expected end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/TemplateStore.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "player/ShotRangeFixture.h"

namespace rl::test {
namespace {

// Counts the sounds played at a position: each one switches a pooled sound object on.
class SoundPlays : public Component {
 public:
  // The name under which the registry knows the component; the "type" in the CountedSound template
  // must match it.
  static constexpr const char* kTypeName = "SoundPlays";
  // The count stays when the copy is switched off again, so sounds that have already ended are
  // still included.
  void onEnable() override { ++plays; }
  int plays = 0;
};

/// The range's rifle with a muzzle flash and light, muzzle and barrel smoke and a shell
/// port, over a floor the shells land on.
class ShotVisualsTest : public ShotRangeFixture {
 protected:
  // The order matters: the component type is registered before a template uses it, and
  // soundTemplate is set before loadShotRange() builds the pool's registry from it. EXPECT is used
  // because gtest's ASSERT macros cannot be used in a constructor.
  ShotVisualsTest() {
    engine.registry().add<SoundPlays>();
    EXPECT_TRUE(engine.templates().define("CountedSound", R"({"name": "CountedSound",
      "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
                     {"type": "SoundPlays"}]})"));
    soundTemplate = "CountedSound";
    loadShotRange();
    SceneObject& floor = box("floor", 0, "Dirt", {0, -0.5f, 0});
    // 1 m thick and centred at y = -0.5, so its top lies at y = 0. The collider was already added
    // by box(), hence the refresh after the size is changed.
    floor.component<BoxCollider>()->size = {40, 1, 40};
    floor.component<BoxCollider>()->refreshShape();

    SceneObject& gun = rifle().object();
    SceneObject& flash = engine.createObject("MuzzleFlash", &gun);
    flash.transform().setLocalPosition({0.2f, -0.1f, 0.6f});
    flash.addComponent<MeshRenderer>();
    // Flash and lamp begin switched off, so finding them on later proves that the rifle did it.
    flash.setActive(false);
    SceneObject& light = engine.createObject("MuzzleLight", &gun);
    Light& lamp = light.addComponent<Light>();
    lamp.setEnabled(false);
    SceneObject& smoke = engine.createObject("MuzzleSmoke", &gun);
    ParticleSystem& puff = smoke.addComponent<ParticleSystem>();
    puff.emissionRate = 3;
    puff.playOnAwake = false;
    // Stopped here so that the particle counts start from zero.
    puff.Stop();
    SceneObject& port = engine.createObject("ShellPort", &gun);
    port.transform().setLocalPosition({0.2f, -0.1f, 0.3f});

    rifle().muzzleFlash = &flash;
    rifle().muzzleLight = &lamp;
    rifle().muzzleSmokeParticles = &puff;
    // Both kinds of smoke share one system, so smoke() counts whichever the rifle emits.
    rifle().barrelSmokeParticles = &puff;
    rifle().muzzleSmokeOffset = {0.1f, -0.05f, 0.3f};
    rifle().shellEjectPosition = &port;
    rifle().shellRBPoolIndex = kShellEntry;
    rifle().shellDuration = 3;
    engine.frame();
  }

  // Sums over the copies of entry 0, the sound objects, including those switched off by now.
  int shellSounds() {
    int plays = 0;
    for (SceneObject* copy : pool().copies(0)) {
      plays += copy->component<SoundPlays>()->plays;
    }
    return plays;
  }
  SceneObject& flash() { return *rifle().muzzleFlash; }
  Light& lamp() { return *rifle().muzzleLight; }
  ParticleSystem& smoke() { return *rifle().muzzleSmokeParticles; }
};

TEST_F(ShotVisualsTest, TheMuzzleFlashesLightsAndSmokesThenFadesAway) {
  rifle().showMuzzleFlash();
  EXPECT_TRUE(flash().activeSelf());
  EXPECT_TRUE(lamp().enabled());
  EXPECT_FLOAT_EQ(lamp().intensity, 8);
  const float alpha = flash().component<MeshRenderer>()->material().color.a;
  EXPECT_GE(alpha, 0.4f);
  EXPECT_LE(alpha, 0.5f);
  EXPECT_EQ(smoke().particleCount(), 3);
  EXPECT_FLOAT_EQ(smoke().startColor.a, rifle().muzzleSmokeAlpha);
  // In front of the view: offset right and down, smokeForward and the offset's depth ahead.
  const Vec3 at = smoke().transform().position();
  EXPECT_NEAR(at.x, 0.1f, 1e-4f);
  // The view is at a height of 1.6, so the smoke belongs at y = 1.55.
  EXPECT_NEAR(at.y, 1.6f - 0.05f, 1e-4f);
  EXPECT_NEAR(at.z, rifle().smokeForward + 0.3f, 1e-4f);

  engine.runFrames(3);
  EXPECT_LT(lamp().intensity, 8) << "the light dims with the flash";
  // Long enough for the flash to run out; both the object and the light must then be off, not
  // merely dim.
  runSeconds(0.25f);
  EXPECT_FALSE(flash().activeSelf());
  EXPECT_FALSE(lamp().enabled());
}

TEST_F(ShotVisualsTest, UnderWaterTheFlashTakesTheWatersTintWithoutLightOrSmoke) {
  // Holding the breath is what puts the rifle in its under water case here.
  walker().holdingBreath = true;
  rifle().showMuzzleFlash();
  EXPECT_TRUE(flash().activeSelf());
  EXPECT_FALSE(lamp().enabled());
  EXPECT_EQ(smoke().particleCount(), 0);
  const Color tint = flash().component<MeshRenderer>()->material().color;
  const Vec3 water =
      object("/Main Camera/Weapons").component<PlayerWeapons>()->waterMuzzleFlashColor;
  // The tint is stored as a vector, with x for red and z for blue.
  EXPECT_FLOAT_EQ(tint.b, water.z);
  EXPECT_FLOAT_EQ(tint.r, water.x);
}

TEST_F(ShotVisualsTest, AnEjectedShellFliesOutSoundsOnceAndGoesBackToThePool) {
  rifle().shellForce = 0.03f;  // a brass case of 12 g leaves at about 2 m/s
  // ejectShell() is a sequence, so a frame is run before the pool is searched for the shell.
  rifle().startSequence(rifle().ejectShell());
  engine.frame();
  SceneObject* shell = nullptr;
  for (SceneObject* copy : pool().copies(kShellEntry)) {
    if (copy->activeSelf()) {
      shell = copy;
    }
  }
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->component<ShellEjection>()->shellDuration, 3);
  const float startX = shell->transform().position().x;
  // At 2.5 s the shell is still within its duration of 3 s, so its flight and landing can be read.
  // The further second below takes it to about 3.5 s, when it must be back.
  runSeconds(2.5f);
  EXPECT_GT(shell->transform().position().x, startX) << "out to the gun's right";
  EXPECT_LT(shell->transform().position().y, 0.2f) << "on the floor";
  EXPECT_EQ(shellSounds(), 1) << "one sound, however often it bounced";
  runSeconds(1);
  EXPECT_FALSE(shell->activeSelf());
  // Going back means more than being switched off: the shell also hangs under the pool's object
  // again.
  EXPECT_EQ(shell->transform().parent(), &pool().transform());
}

TEST_F(ShotVisualsTest, TheBarrelSmokesAfterARunOfShotsOnceFireIsLetGo) {
  // One shot below the threshold must give no smoke at all.
  rifle().bulletsJustFired = rifle().barrelSmokeShots - 1;
  rifle().startSequence(rifle().barrelSmoke());
  runSeconds(1);
  EXPECT_EQ(smoke().particleCount(), 0) << "too few shots";

  rifle().bulletsJustFired = rifle().barrelSmokeShots;
  rifle().shootStartTime = static_cast<float>(engine.time().time);
  rifle().startSequence(rifle().barrelSmoke());
  // Started twice on purpose: the second sequence must not add its own smoke to that of the first.
  rifle().startSequence(rifle().barrelSmoke());
  runSeconds(0.4f);
  EXPECT_EQ(smoke().particleCount(), 0) << "the barrel heats first";
  // Steps just beyond the 0.4 s of waiting, to where smoke must have begun.
  engine.frame();
  engine.frame();
  runSeconds(0.1f);
  const int perFrame = 3;
  EXPECT_GT(smoke().particleCount(), 0);
  // Smoke comes in whole bursts of 3, the emissionRate set in the constructor.
  EXPECT_EQ(smoke().particleCount() % perFrame, 0);
  runSeconds(1);
  const int total = smoke().particleCount();
  // 3 particles in each of 60 frames a second for 0.4 s make at most 72; two sequences side by
  // side could emit twice that.
  EXPECT_LE(total, perFrame * 60 * 0.4) << "one sequence at a time, for barrelSmokeDuration";
}

TEST_F(ShotVisualsTest, StrafingRollsTheModelAboutTheMuzzle) {
  SceneObject& model = engine.createObject("Model", &rifle().object());
  rifle().weaponMesh = &model;
  // The flash must hang under the model. Left on the gun it would stay put however the model
  // moved, and the check on the muzzle would prove nothing. Passing true keeps its place in the
  // world.
  rifle().muzzleFlash->transform().setParent(&model.transform(), true);
  const Vec3 muzzle = flash().transform().position();
  // One second of strafing in steps of 1/60. No frames run here; the roll advances only through
  // these direct calls.
  for (int i = 0; i < 60; ++i) {
    walker().inputX = 1;
    rifle().updateWeaponRoll(1.0f / 60);
  }
  const float roll = glm::degrees(glm::roll(model.transform().localRotation()));
  EXPECT_LT(roll, -0.2f) << "a strafe to the right rolls the gun left";
  // The model turns about the muzzle, so its position must make up for the rotation and leave the
  // flash where it was.
  EXPECT_NEAR(glm::length(flash().transform().position() - muzzle), 0, 1e-4f);
  // Four seconds without input let the roll ease back to nearly zero.
  for (int i = 0; i < 240; ++i) {
    walker().inputX = 0;
    rifle().updateWeaponRoll(1.0f / 60);
  }
  EXPECT_NEAR(glm::degrees(glm::roll(model.transform().localRotation())), 0, 0.05f);
}

}  // namespace
}  // namespace rl::test
