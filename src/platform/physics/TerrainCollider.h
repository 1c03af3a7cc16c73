#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class Terrain;

/// The ground of the Terrain on the same object as the physics world sees it: a
/// heightfield of the very triangles the terrain reports heights for and the window draws.
/// Marked `navigationStatic`, the triangles within `navigationExtent` metres (a square
/// round the terrain's centre; all of them when 0) go into the navigation bake, so the
/// walkable part of a large terrain need not cost the bake the whole of it. Ground never
/// moves with a body.
class TerrainCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "TerrainCollider";

  float navigationExtent = 0;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("navigationExtent", navigationExtent);
  }

  /// The Terrain this collider stands for, or null.
  Terrain* terrain() const;

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale, bool forMovingBody) const override;
  /// The triangles within `navigationExtent` (all when 0).
  void appendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace rl
