#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// A ball of `radius` around `center`; under uneven scale the largest axis counts.
class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";

  float radius = 0.5f;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("radius", radius);
  }

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale, bool forMovingBody) const override;
  void appendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace rl
