/*
 * Builds the box both as a Bullet shape and as triangles.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/ShapeTriangles.h"

namespace rl {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale, bool) const {
  // Bullet takes half extents, and abs keeps them positive under mirroring: size 2 at scale -3
  // gives 3.
  const Vec3 half = glm::abs(size * scale) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

void BoxCollider::appendLocalTriangles(std::vector<Vec3>& vertices,
                                       std::vector<int>& indices) const {
  appendBoxTriangles(glm::abs(size) * 0.5f, vertices, indices);
}

}  // namespace rl
