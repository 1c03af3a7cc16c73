/*
 * Turns pushes and twists into either an instant change of velocity or a sum kept for the next
 * physics step. Force and acceleration modes add to pendingForce_ and pendingTorque_, while
 * impulse and velocity-change modes write velocity and angularVelocity at once. Every torque
 * passes through applyTorque, so freezeRotation is checked in one place.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Stored as the force that gives this acceleration: 3 on a 2 kg body adds 6 newtons.
      pendingForce_ += force * mass;
      break;
    case ForceMode::Impulse:
      // A mass of zero or less drops the impulse, which avoids dividing by zero.
      if (mass > 0) {
        velocity += force / mass;
      }
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  AddForce(force, mode);
  applyTorque(glm::cross(position - transform().position(), force), mode);
}

void RigidBody::AddExplosionForce(float strength, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  const Vec3 at = transform().position();
  const float distance = glm::length(at - centre);
  if (radius > 0 && distance >= radius) {
    return;
  }
  // With radius 10, a body 4 away gets 0.6 of the strength. Distance is measured to the real
  // centre; only the direction uses the shifted point.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Pushing from below the blast lifts what it throws.
  const Vec3 from = centre - Vec3(0, upwardsModifier, 0);
  const Vec3 away = at - from;
  const float length = glm::length(away);
  // A body right on the shifted point has no direction to normalise, and dividing would give NaN.
  const Vec3 direction = length > 1e-6f ? away / length : kUp;
  AddForce(direction * (strength * falloff), mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  applyTorque(torque, mode);
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  applyTorque(transform().rotation() * torque, mode);
}

void RigidBody::applyTorque(const Vec3& worldTorque, ForceMode mode) {
  if (freezeRotation) {
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += worldTorque;
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration to this body.
      const Quat r = transform().rotation();
      const Vec3 local = glm::inverse(r) * worldTorque;
      Vec3 inertia(0);
      for (int i = 0; i < 3; ++i) {
        // Inverse inertia 10 gives inertia 0.1; an axis with inverse 0 gets no torque instead of a
        // division by zero.
        inertia[i] = inverseInertia_[i] > 0 ? 1.0f / inverseInertia_[i] : 0.0f;
      }
      pendingTorque_ += r * (local * inertia);
      break;
    }
    case ForceMode::Impulse:
      angularVelocity += spinChange(worldTorque);
      break;
    case ForceMode::VelocityChange:
      angularVelocity += worldTorque;
      break;
  }
}

// Goes into body space and back because inverseInertia_ holds one value per body axis.
Vec3 RigidBody::spinChange(const Vec3& worldTorqueImpulse) const {
  const Quat r = transform().rotation();
  const Vec3 local = glm::inverse(r) * worldTorqueImpulse;
  return r * (local * inverseInertia_);
}

void RigidBody::MovePosition(const Vec3& position) {
  hasMoveTarget_ = true;
  moveTarget_ = position;
}

void RigidBody::MoveRotation(const Quat& rotation) {
  hasRotateTarget_ = true;
  rotateTarget_ = rotation;
}

Vec3 RigidBody::position() const {
  return transform().position();
}
void RigidBody::setPosition(const Vec3& position) {
  transform().setPosition(position);
}
Quat RigidBody::rotation() const {
  return transform().rotation();
}
void RigidBody::setRotation(const Quat& rotation) {
  transform().setRotation(rotation);
}

void RigidBody::stop() {
  velocity = angularVelocity = Vec3(0);
  // Sums still waiting must go too, or they would set the body moving again at the next step.
  pendingForce_ = pendingTorque_ = Vec3(0);
}

void RigidBody::onEnable() {
  // Set before the rebuild, so code that asks inWorld() during it sees the new state.
  inWorld_ = true;
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).rebuildAround(object());
  }
}

void RigidBody::onDisable() {
  inWorld_ = false;
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).rebuildAround(object());
  }
}

}  // namespace rl
