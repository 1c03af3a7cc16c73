/*
 * Drives particle systems through a running engine, frame by frame, and checks counts, positions
 * and play state through the component's public interface. The fixture installs the render module,
 * and makeSystem hands out a component with its own behaviour switched off, so a test sets just
 * the fields it is about. Simulated time moves when a test runs frames, so what Emit adds can be
 * inspected before it has aged or moved.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace rl {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() { installRender(engine, PlatformOptions{}); }

  /// A system that only does what the test asks: no emission over time, no gravity,
  /// particles that outlive the test, straight along +Z.
  ParticleSystem& makeSystem(const Vec3& position = Vec3{0}) {
    SceneObject& o = engine.createObject("Sparks");
    o.transform().setPosition(position);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.emissionRate = 0;
    ps.startLifetime = 100;
    ps.startSpeed = 0;
    ps.shapeAngle = 0;
    return ps;
  }

  // Counts on runFrames stepping 1/60 s by default: 0.4f becomes 24 frames. Rounding keeps a
  // product that lands just under a whole number from losing a frame.
  void runSeconds(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60))); }

  // Members are built before the constructor body runs, so the engine is complete when
  // installRender receives it.
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(ParticleSystemTest, CountGrowsWithTheEmissionRate) {
  // Particles live 100 s, so none die within the second and the count is rate × 1 s. The tolerance
  // of 1 covers a particle due right at the boundary.
  for (float rate : {0.0f, 10.0f, 50.0f, 200.0f}) {
    ParticleSystem& ps = makeSystem();
    ps.emissionRate = rate;
    ps.Play();
    runSeconds(1);
    EXPECT_NEAR(ps.particleCount(), rate, 1.0f) << "rate " << rate;
    // Takes this system out of play before the next rate adds another to the same engine.
    ps.object().setActive(false);
  }
}

TEST_F(ParticleSystemTest, EmitAddsAtOnceUpToTheLimit) {
  ParticleSystem& ps = makeSystem();
  ps.maxParticles = 12;
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  // Zero and negative counts leave the five particles as they are.
  ps.Emit(0);
  ps.Emit(-3);
  EXPECT_EQ(ps.particleCount(), 5);
  // Five are held and the limit is 12, so seven of these ten fit.
  ps.Emit(10);
  EXPECT_EQ(ps.particleCount(), 12);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LifetimeEndsParticlesAndThenPlaying) {
  ParticleSystem& ps = makeSystem();
  ps.startLifetime = 0.5f;
  ps.Play();
  ps.Emit(4);
  // Stop ends emission, but the system counts as playing until its last particle dies.
  ps.Stop();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  runSeconds(0.4f);
  EXPECT_EQ(ps.particleCount(), 4);
  EXPECT_TRUE(ps.isPlaying()) << "particles still alive";
  // 0.4 s was still short of the 0.5 s lifetime; this brings the total to 0.6 s.
  runSeconds(0.2f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsEmittingAfterItsDuration) {
  ParticleSystem& ps = makeSystem();
  ps.emissionRate = 20;
  ps.duration = 0.5f;
  ps.loop = false;
  ps.startLifetime = 0.25f;
  ps.Play();
  // Emission ends at 0.5 s and the last particle dies by about 0.75 s, so one second is past both.
  runSeconds(1);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsEmissionWhenTheObjectComesToLife) {
  SceneObject& o = engine.createObject("Smoke");
  // The object must be inactive before the component is added, or playing would begin at once,
  // before the check below.
  o.setActive(false);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.emissionRate = 30;
  EXPECT_FALSE(ps.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(ps.isPlaying());
  runSeconds(1);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, EditedVelocitiesMoveTheParticles) {
  ParticleSystem& ps = makeSystem({1, 2, 3});
  ps.Emit(3);
  // Turn only the newest particle, through a small buffer, as a hit effect does.
  std::array<Particle, 256> buffer;
  const int n = ps.getParticles(buffer);
  ASSERT_EQ(n, 3);
  // New particles are appended, so index n - 1 = 2 is the newest.
  buffer[n - 1].velocity = Vec3{0, 0, 10};
  ps.setParticles(std::span<const Particle>(buffer.data(), n));
  runSeconds(0.5f);
  const auto& p = ps.particles();
  // Started at z = 3 and moved 10 units/s × 0.5 s = 5, hence 8; the untouched first particle stays
  // at 3.
  EXPECT_NEAR(p[2].position.z, 3 + 5, 1e-3f);
  EXPECT_NEAR(p[0].position.z, 3, 1e-6f);
  // Reading from an offset gives the later particles only.
  EXPECT_EQ(ps.getParticles(buffer, 2), 1);
  EXPECT_NEAR(buffer[0].position.z, 8, 1e-3f);
  EXPECT_EQ(ps.getParticles(buffer, 3), 0);
  // A particle given no lifetime is gone at the next step.
  buffer[0].remainingLifetime = 0;
  // The offset of 2 writes the single buffer entry back over the third particle and leaves the
  // first two alone.
  ps.setParticles(std::span<const Particle>(buffer.data(), 1), 2);
  engine.frame();
  EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleSystemTest, EmissionFollowsTheConeStartValuesAndGravity) {
  ParticleSystem& ps = makeSystem({0, 5, 0});
  ps.transform().setEulerAngles({0, 90, 0});  // forward is +X
  ps.startSpeed = 4;
  ps.startSize = 0.3f;
  ps.startColor = Color{1, 0.5f, 0, 0.4f};
  ps.shapeAngle = 30;
  ps.Emit(200);
  // The upper limit on the angle would also hold if all particles flew straight ahead, so at least
  // one must stray by more than 5°.
  bool someSpread = false;
  for (const Particle& p : ps.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
    const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), kRight)));
    EXPECT_LE(angle, 30.01f);
    someSpread = someSpread || angle > 5;
    EXPECT_EQ(p.size, 0.3f);
    EXPECT_EQ(p.color, ps.startColor);
    EXPECT_EQ(p.position, (Vec3{0, 5, 0}));
  }
  EXPECT_TRUE(someSpread);

  // Straight up at 10 units/s under full gravity comes back down near 2 s.
  ParticleSystem& ball = makeSystem();
  ball.transform().setEulerAngles({-90, 0, 0});  // forward is +Y
  ball.startSpeed = 10;
  ball.gravityModifier = 1;
  ball.Emit(1);
  runSeconds(1);
  // The exact height after 1 s is 10 - 4.905 = 5.095. Stepping at 60 frames per second drifts from
  // it by about 0.08, which the tolerance of 0.15 allows.
  EXPECT_NEAR(ball.particles()[0].position.y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(ball.particles()[0].velocity.y, 10 - 9.81f, 0.01f);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesParticles) {
  ParticleSystem& ps = makeSystem();
  ps.startLifetime = 0.5f;
  ps.emissionRate = 60;
  ps.Play();
  runSeconds(0.25f);
  const int count = ps.particleCount();
  // With time scaled to 0, two more seconds of frames neither emit nor age anything, so the first
  // particle keeps about half of its 0.5 s.
  engine.time().timeScale = 0;
  runSeconds(2);
  EXPECT_EQ(ps.particleCount(), count);
  EXPECT_NEAR(ps.particles()[0].remainingLifetime, 0.25f, 0.02f);
}

TEST_F(ParticleSystemTest, RunsByNameFromSceneBindings) {
  ParticleSystem& ps = makeSystem();
  const Value seven = 7;
  // The count and play state are checked after the calls, so a name that is found but does nothing
  // would still fail.
  EXPECT_TRUE(ps.call("Emit", Args(&seven, 1)));
  EXPECT_EQ(ps.particleCount(), 7);
  EXPECT_TRUE(ps.call("Play"));
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.call("Clear"));
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace rl
