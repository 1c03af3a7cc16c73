#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// Something whose world-space triangles go into the navigation mesh baked when a scene
/// loads (static level colliders). Components implement it next to rl::Component; the
/// navigation service asks every live component of the scene.
class NavMeshSource {
 public:
  virtual ~NavMeshSource() = default;
  /// Marked in scene data as static walkable or blocking geometry.
  virtual bool contributesToNavMesh() const = 0;
  /// Appends world-space vertices and triangle indices (three per triangle, counter-
  /// clockwise seen from above for walkable faces), indices relative to the whole list.
  virtual void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
};

}  // namespace rl
