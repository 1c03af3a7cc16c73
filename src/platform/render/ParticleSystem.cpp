/*
 * Runs a particle system's life: Emit appends particles at the object's position, and simulate
 * ages and moves the live ones, then emits what the rate owes. Stop ends emission only, so the
 * system counts as playing until a later simulate finds no particles left. Enabling registers it
 * with the RenderWorld, if there is one, and disabling removes it without touching its particles
 * or play state.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rl {

namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};
/// Widest cone that still has a forward direction.
constexpr float kMaxConeDegrees = 89.0f;

}  // namespace

void ParticleSystem::Play() {
  // Calling Play during emission changes nothing; the clock and the owed fraction restart only
  // after emission has ended.
  if (!emitting_) {
    cycleTime_ = 0;
    emitDebt_ = 0;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // The limit may have been lowered below the live count, which would make the room negative.
  const int room = std::max(maxParticles - particleCount(), 0);
  count = std::min(count, room);
  if (count <= 0) {
    return;
  }
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  // The tangent is the cone's radius at distance 1. It grows without bound towards 90 degrees,
  // hence the clamp.
  const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, kMaxConeDegrees)));
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = rotation * emissionDirection(spread) * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.remainingLifetime = startLifetime;
    p.startLifetime = startLifetime;
    particles_.push_back(p);
  }
}

Vec3 ParticleSystem::emissionDirection(float spread) {
  if (spread <= 0) {
    return kForward;
  }
  const Vec2 offset = engine().random().insideUnitCircle() * spread;
  // The offset lies on a disc one unit ahead: a spread of 1 reaches 45 degrees from the axis.
  return glm::normalize(Vec3{offset.x, offset.y, 1});
}

int ParticleSystem::getParticles(std::span<Particle> out, int first) const {
  if (first < 0 || first >= particleCount()) {
    return 0;
  }
  const size_t n = std::min(out.size(), particles_.size() - static_cast<size_t>(first));
  std::copy_n(particles_.begin() + first, n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> in, int first) {
  if (first < 0 || first >= particleCount()) {
    return;
  }
  const size_t n = std::min(in.size(), particles_.size() - static_cast<size_t>(first));
  std::copy_n(in.begin(), n, particles_.begin() + first);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) {
    return;
  }
  // Moving comes before emitting, so new particles are still at their origin with full lifetime
  // when the step ends.
  ageAndMove(dt);
  emitOverTime(dt);
  // Playing ends once emission is over and the last particle has gone.
  if (!emitting_ && particles_.empty()) {
    playing_ = false;
  }
}

void ParticleSystem::ageAndMove(float dt) {
  // Removing keeps the order, so the newest particles stay last.
  std::erase_if(particles_, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    return p.remainingLifetime <= 0;
  });
  const Vec3 fall = kGravity * gravityModifier * dt;
  for (Particle& p : particles_) {
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
}

void ParticleSystem::emitOverTime(float dt) {
  if (!emitting_) {
    return;
  }
  // A system that does not loop emits only up to the end of its cycle.
  float emitTime = dt;
  cycleTime_ += dt;
  if (!loop && cycleTime_ >= duration) {
    // Only the part of the step inside the cycle counts: with duration 5, a step of 0.25 from 4.9
    // reaches 5.15 and emits for 0.1 seconds.
    emitTime = std::max(dt - (cycleTime_ - duration), 0.0f);
    emitting_ = false;
  } else if (loop && duration > 0 && cycleTime_ >= duration) {
    cycleTime_ = std::fmod(cycleTime_, duration);
  }
  emitDebt_ += std::max(emissionRate, 0.0f) * emitTime;
  // Whole particles are emitted and the fraction carries over: a step owing 2.7 emits 2 and keeps
  // 0.7. Those that Emit turns away for lack of room are not owed again.
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleSystem::onEnable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
  if (playOnAwake) {
    Play();
  }
}

void ParticleSystem::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

}  // namespace rl
