#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace rl {

class Collider;
class RigidBody;

/// One point where two colliders touch, in world space.
struct ContactPoint {
  Vec3 point{0};
  /// Points out of the other collider, toward the one receiving the event.
  Vec3 normal{0};
  /// Negative while the shapes overlap (metres).
  float separation = 0;
};

/// What a component learns when its object starts touching another solid collider. The
/// pointers are valid for the duration of the onCollisionEnter call.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's body, or null for level geometry.
  RigidBody* rigidbody = nullptr;
  /// The receiving object's own collider in this contact.
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;
  /// Velocity of the receiving body minus the other's, just before they met (m/s).
  Vec3 relativeVelocity{0};
};

}  // namespace rl
