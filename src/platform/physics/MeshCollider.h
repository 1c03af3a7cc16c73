#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// Triangles as the shape: its own list when `vertices` is given, otherwise the mesh of
/// the object's MeshFilter. On a moving body the convex hull of the points is used.
class MeshCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "MeshCollider";

  /// Local-space points; empty to use the MeshFilter's mesh.
  std::vector<Vec3> vertices;
  /// Three indices into `vertices` per triangle.
  std::vector<int> triangles;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("vertices", vertices);
    v("triangles", triangles);
  }

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale, bool forMovingBody) const override;
  /// The triangles whose indices are all in range.
  void appendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace rl
