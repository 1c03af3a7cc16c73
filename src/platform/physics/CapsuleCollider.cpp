/*
 * Builds the capsule as a Bullet shape at world scale, or as unscaled local triangles, along one
 * chosen axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/ShapeTriangles.h"

namespace rl {

int CapsuleCollider::axis() const {
  return std::clamp(direction, 0, 2);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale, bool) const {
  const int a = axis();
  const Vec3 s = glm::abs(scale);
  // The modulo picks the two axes across the capsule: axis 1 gives 2 and 0. The larger scale wins,
  // as one radius must serve both.
  const float r = std::abs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  // The straight middle: whatever of the height the two caps leave.
  const float middle = std::max(0.0f, std::abs(height) * s[a] - 2 * r);
  if (a == 0) {
    return std::make_unique<btCapsuleShapeX>(r, middle);
  }
  if (a == 2) {
    return std::make_unique<btCapsuleShapeZ>(r, middle);
  }
  return std::make_unique<btCapsuleShape>(r, middle);
}

void CapsuleCollider::appendLocalTriangles(std::vector<Vec3>& vertices,
                                           std::vector<int>& indices) const {
  const float r = std::abs(radius);
  // Half the straight middle: radius 0.5 and height 2 give 0.5.
  appendRoundTriangles(r, std::max(0.0f, std::abs(height) * 0.5f - r), axis(), vertices, indices);
}

}  // namespace rl
