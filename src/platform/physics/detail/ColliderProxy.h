#pragma once

// Inside the physics service only (src/platform/physics; tests and benchmarks that measure
// against raw Bullet): how colliders and bodies stand in the Bullet world, and the
// conversions between the engine's math types and Bullet's.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Collider;
class RigidBody;

namespace detail {

/// Contact points closer than this count as touching (metres).
inline constexpr float kTouching = 0.001f;
inline constexpr Vec3 kEarthGravity{0, -9.81f, 0};

inline btVector3 toBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

/// One object in the Bullet world: a single collider that follows its transform (level
/// geometry, triggers, colliders of kinematic bodies), or a dynamic body whose solid
/// colliders are the parts of one compound shape.
struct ColliderProxy {
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a body's compound
  std::vector<Collider*> colliders;                      // the collider, or the body's parts
  std::vector<uint64_t> partStamps;                      // per part: world stamp when placed
  std::vector<Vec3> partScales;                          // per part: world scale when built
  SceneObject* owner = nullptr;
  const Transform* transform = nullptr;  // the owner's
  // The owner's ancestor just below the top of the scene (or the owner at the top): when
  // nothing at, above or below it moved, neither did this proxy.
  const Transform* group = nullptr;
  RigidBody* dynamicBody = nullptr;  // set when Bullet moves this object
  RigidBody* attached = nullptr;     // the body the colliders belong to, if any
  bool trigger = false;
  uint64_t stamp = 0;  // transform world stamp when last placed or written
  Vec3 scale{1};
  Vec3 lastPosition{0};  // at the previous step, for the speed of moved colliders
  Vec3 stepVelocity{0};  // at the start of the current step
  size_t index = 0;      // in PhysicsWorld::proxies
};

inline ColliderProxy* proxyOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<ColliderProxy*>(object->getUserPointer()) : nullptr;
}

inline int layerOf(const ColliderProxy& p) {
  return std::clamp(p.owner->layer(), 0, 31);
}

/// The collider behind a part index reported by Bullet (a body's compound child).
inline Collider* colliderOf(const ColliderProxy& p, int part) {
  if (p.dynamicBody != nullptr && part >= 0 && part < static_cast<int>(p.colliders.size())) {
    return p.colliders[part];
  }
  return p.colliders.front();
}

/// Two colliders, the lower address first: the key of a contact or of a switched-off pair.
using ColliderPair = std::pair<const Collider*, const Collider*>;

inline ColliderPair orderedPair(const Collider* a, const Collider* b) {
  return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
}

}  // namespace detail
}  // namespace rl
