#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// How the front end draws a system's particles: camera-facing squares, or lines that
/// trail each particle along its velocity (bullet tracers).
enum class ParticleRenderMode { Billboard = 0, Line = 1 };

/// One live particle, in world space.
struct Particle {
  Vec3 position{0};
  /// World units per second.
  Vec3 velocity{0};
  float size = 1;
  Color color;
  /// Seconds left; the particle is removed once this reaches 0.
  float remainingLifetime = 0;
  float startLifetime = 0;
};

/// Emits particles from its object's position into a cone round its forward axis, then
/// moves them under gravity until their lifetime runs out. Particles live in world space
/// (they stay where they were emitted when the object moves) and are kept oldest first,
/// so the last ones are the newest. Simulated by the render service once per frame in
/// game time, so a paused game freezes them.
class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";

  /// Particles per second while playing; effects that burst also emit this many at once.
  float emissionRate = 10;
  /// Initial speed along the emission direction, units per second.
  float startSpeed = 5;
  /// Seconds each particle lives.
  float startLifetime = 5;
  float startSize = 1;
  Color startColor;
  /// Emission stops while this many particles live.
  int maxParticles = 1000;
  /// Half angle of the emission cone in degrees; 0 emits straight forward.
  float shapeAngle = 25;
  /// Multiplies world gravity (9.81 units/s² down) for the particles.
  float gravityModifier = 0;
  /// Seconds of one emission cycle; a system that does not loop stops emitting after it.
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  /// Line mode: seconds of travel a line trails behind its particle (length = speed ×
  /// this).
  float lengthScale = 0.05f;

  /// Starts (or resumes) emission over time; the cycle clock restarts when stopped.
  void Play();
  /// Ends emission over time; live particles run out their lifetimes.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles at once (fewer when `maxParticles` is reached), playing or
  /// not.
  void Emit(int count);

  /// True from Play until emission has ended and the last particle is gone.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Copies live particles from index `first` on into `out` (as many as fit); returns
  /// how many were copied.
  int getParticles(std::span<Particle> out, int first = 0) const;
  /// Writes particles back over the live ones from index `first` on; extra entries
  /// beyond the live count are ignored. A particle given no remaining lifetime is
  /// removed at the next step.
  void setParticles(std::span<const Particle> in, int first = 0);

  /// Advances by `dt` seconds: ages and moves live particles, then emits what the rate
  /// asks for.
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void fields(V& v) {
    v("emissionRate", emissionRate);
    v("startSpeed", startSpeed);
    v("startLifetime", startLifetime);
    v("startSize", startSize);
    v("startColor", startColor);
    v("maxParticles", maxParticles);
    v("shapeAngle", shapeAngle);
    v("gravityModifier", gravityModifier);
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("renderMode", renderMode);
    v("lengthScale", lengthScale);
  }

  template <class M>
  static void methods(M& m) {
    m("Play", &ParticleSystem::Play);
    m("Stop", &ParticleSystem::Stop);
    m("Clear", &ParticleSystem::Clear);
    m("Emit", &ParticleSystem::Emit);
  }

 private:
  void ageAndMove(float dt);
  void emitOverTime(float dt);
  /// A direction in the local cone whose edge leaves the axis by `spread` (the tangent
  /// of its half angle).
  Vec3 emissionDirection(float spread);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace rl
