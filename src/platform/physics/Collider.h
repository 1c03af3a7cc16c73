#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshSource.h"

class btCollisionShape;

namespace rl {

class RigidBody;

namespace detail {
struct ColliderProxy;
struct PhysicsWorld;
}  // namespace detail

/// The shape of a scene object as physics sees it: solid (blocks bodies, takes rays) or a
/// trigger volume (reports who is inside). Each kind of shape is its own component; this
/// base holds what they share and keeps the physics world in step with the component's
/// life: enabling adds the shape, disabling or destroying removes it.
///
/// A collider moves with its object's transform. Under a non-kinematic `RigidBody` (on
/// the same object or above it, up to the next body) solid colliders are parts of the
/// body's shape, and the body moves the objects.
class Collider : public Component, public NavMeshSource {
 public:
  /// Reports overlaps instead of blocking.
  bool isTrigger = false;
  /// Offset of the shape from the object's origin, in the object's local space.
  Vec3 center{0, 0, 0};
  /// Level geometry that the navigation bake walks on or walks around.
  bool navigationStatic = false;

  template <class V>
  void fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("navigationStatic", navigationStatic);
  }

  /// The body this collider moves with: a RigidBody on its own object or above it.
  RigidBody* attachedRigidbody() const;

  /// Call after changing `isTrigger`, `center` or the shape's size at run time so the
  /// physics shape follows (moves, turns and scaling of the transform are followed anyway).
  void refreshShape();

  // NavMeshSource
  bool contributesToNavMesh() const override;
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  /// The shape's triangles in the object's local space (before `center` and scale),
  /// outward faces counter-clockwise. Also used to build mesh and convex shapes.
  virtual void appendLocalTriangles(std::vector<Vec3>& vertices,
                                    std::vector<int>& indices) const = 0;

  /// The physics shape at the object's world scale, without `center`. A shape that is
  /// part of a moving body must be convex (`forMovingBody`). Null when there is nothing
  /// to collide with (logged).
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale,
                                                      bool forMovingBody) const = 0;

  /// True between onEnable and onDisable: the collider takes part in physics.
  bool inWorld() const { return inWorld_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct detail::PhysicsWorld;
  bool inWorld_ = false;
  // Owned by the physics service; null when part of a body.
  detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace rl
