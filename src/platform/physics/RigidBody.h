#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

namespace detail {
struct ColliderProxy;
struct PhysicsWorld;
}  // namespace detail

/// How AddForce and the torque calls apply their vector.
enum class ForceMode {
  /// Newtons, spread over the next physics step; heavier bodies move less.
  Force = 0,
  /// Newton-seconds, at once; heavier bodies move less.
  Impulse = 1,
  /// Metres per second added at once, whatever the mass.
  VelocityChange = 2,
  /// Metres per second squared over the next physics step, whatever the mass.
  Acceleration = 3,
};

/// Puts its object under physics: gravity, forces and contacts move it, and the physics
/// step writes the result into the object's transform. A kinematic body is moved by the
/// game (transform or MovePosition) and pushes dynamic bodies without being pushed.
///
/// Velocities are plain fields: the game may read and set them between physics steps.
class RigidBody : public Component {
 public:
  static constexpr const char* kTypeName = "RigidBody";

  /// Kilograms.
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  /// Metres per second, world space.
  Vec3 velocity{0};
  /// Radians per second, world space.
  Vec3 angularVelocity{0};
  /// Spin is capped to this many radians per second.
  float maxAngularVelocity = 7;
  /// Fraction of the speed lost per second.
  float drag = 0;
  float angularDrag = 0.05f;
  /// Contacts and torques never turn the body.
  bool freezeRotation = false;
  /// Grip of the body's surface, 0 slippery upwards; a contact's grip is the product of
  /// the two sides', so 0 slides along everything (the player's capsule, which steers by
  /// its velocity and must not catch on walls and crate edges).
  float friction = 0.6f;

  template <class V>
  void fields(V& v) {
    v("mass", mass);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("velocity", velocity);
    v("angularVelocity", angularVelocity);
    v("maxAngularVelocity", maxAngularVelocity);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("freezeRotation", freezeRotation);
    v("friction", friction);
  }

  /// Pushes the body's centre (world-space vector).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point: off-centre pushes also spin the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  /// A blast at `centre`: pushes away from a point `upwardsModifier` below the centre,
  /// full `strength` at the centre falling linearly to nothing at `radius` (a radius of 0
  /// reaches any distance at full strength).
  void AddExplosionForce(float strength, const Vec3& centre, float radius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
  /// Turns the body about world axes.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Turns the body about its own axes.
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// Moves the body to `position` at the next physics step (kinematic bodies sweep there
  /// and push what is in the way).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  /// World position of the body; setting it teleports.
  Vec3 position() const;
  void setPosition(const Vec3& position);
  Quat rotation() const;
  void setRotation(const Quat& rotation);

  /// Stops all movement now.
  void stop();

  void onEnable() override;
  void onDisable() override;

  bool inWorld() const { return inWorld_; }

 private:
  friend struct detail::PhysicsWorld;
  /// Rotates a body-space impulse into a world-space change of spin.
  Vec3 spinChange(const Vec3& worldTorqueImpulse) const;
  void applyTorque(const Vec3& worldTorque, ForceMode mode);

  bool inWorld_ = false;
  // Owned by the physics service while the body simulates.
  detail::ColliderProxy* proxy_ = nullptr;
  bool builtKinematic_ = false;
  Vec3 pendingForce_{0};   // newtons for the next step
  Vec3 pendingTorque_{0};  // newton-metres for the next step
  bool hasMoveTarget_ = false;
  Vec3 moveTarget_{0};
  bool hasRotateTarget_ = false;
  Quat rotateTarget_ = kIdentity;
  Vec3 inverseInertia_{10, 10, 10};  // body space, per kilogram-square-metre
  // Velocities as the last step left them: a difference means the game set them.
  Vec3 writtenVelocity_{0};
  Vec3 writtenSpin_{0};
};

}  // namespace rl
