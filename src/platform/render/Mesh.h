#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// Axis-aligned box by centre and half extents.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

/// Triangle geometry in the object's local space. Per-vertex lists are either empty or as
/// long as `vertices`; each submesh is a list of triangle indices (three per triangle).
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<Color> colors;
  std::vector<std::vector<int>> submeshes;
  Bounds bounds;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  /// Every submesh's indices, in order.
  std::vector<int> allTriangles() const {
    std::vector<int> out;
    for (const auto& s : submeshes)
      out.insert(out.end(), s.begin(), s.end());
    return out;
  }
};

}  // namespace rl
