/*
 * Gives physics a Bullet sphere sized by the object's scale, and gives triangle users the same
 * ball unscaled.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/ShapeTriangles.h"

namespace rl {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale, bool) const {
  const Vec3 s = glm::abs(scale);
  // Absolute values keep mirrored scales valid: radius 0.5 under (1, -3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(std::abs(radius) * std::max({s.x, s.y, s.z}));
}

void SphereCollider::appendLocalTriangles(std::vector<Vec3>& vertices,
                                          std::vector<int>& indices) const {
  appendRoundTriangles(std::abs(radius), 0, 1, vertices, indices);
}

}  // namespace rl
