/*
 * Ties a shape component's life to the physics world and turns its local triangles into world ones
 * for navigation. Enabling and disabling set inWorld_ first and then ask the world to rebuild
 * around the object; refreshShape does nothing while that flag is false. Without a Physics service
 * the flag still changes, but no world is touched.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

RigidBody* Collider::attachedRigidbody() const {
  for (SceneObject* o = &object(); o != nullptr; o = o->parent()) {
    // A body that is not in the world is passed over, and the search goes on to the parents.
    if (RigidBody* body = o->component<RigidBody>(); body != nullptr && body->inWorld()) {
      return body;
    }
  }
  return nullptr;
}

void Collider::refreshShape() {
  if (Physics* physics = engine().service<Physics>(); physics != nullptr && inWorld_) {
    detail::PhysicsWorld::from(*physics).rebuildAround(object());
  }
}

bool Collider::contributesToNavMesh() const {
  return navigationStatic && enabled() && !isTrigger && object().activeInHierarchy();
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  std::vector<Vec3> local;
  std::vector<int> localIndices;
  appendLocalTriangles(local, localIndices);
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  // A mirrored object turns its faces inside out; swap two corners to keep them outward.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  // The caller's lists may already hold other shapes, so local indices are shifted: with 8
  // vertices present, local 2 becomes 10.
  const int base = static_cast<int>(vertices.size());
  for (const Vec3& p : local) {
    // The offset is added before the transform because center is in local space.
    vertices.push_back(t.transformPoint(center + p));
  }
  for (size_t i = 0; i + 2 < localIndices.size(); i += 3) {
    indices.push_back(base + localIndices[i]);
    indices.push_back(base + localIndices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + localIndices[mirrored ? i + 1 : i + 2]);
  }
}

void Collider::onEnable() {
  inWorld_ = true;
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).rebuildAround(object());
  }
}

void Collider::onDisable() {
  inWorld_ = false;
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld& world = detail::PhysicsWorld::from(*physics);
    world.forgetContacts(*this);
    world.rebuildAround(object());
  }
}

void Collider::onDestroy() {
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).forgetCollider(*this);
  }
}

}  // namespace rl
