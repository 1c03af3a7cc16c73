#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// A box of `size` (full edge lengths, local axes) around `center`.
class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";

  Vec3 size{1, 1, 1};

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("size", size);
  }

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale, bool forMovingBody) const override;
  void appendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace rl
