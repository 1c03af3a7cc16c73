#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// A pill of `radius` whose total length `height` (caps included) runs along local axis
/// `direction` (0 X, 1 Y, 2 Z). Character bodies use it.
class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";

  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale, bool forMovingBody) const override;
  void appendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  /// `direction` limited to 0..2.
  int axis() const;
};

}  // namespace rl
