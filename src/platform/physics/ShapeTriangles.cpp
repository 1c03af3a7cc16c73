/*
 * Builds boxes, spheres and capsules as indexed triangles appended to the caller's lists. Each
 * shape notes the vertex count on entry and offsets its indices by it, so several shapes can share
 * one pair of lists. Round shapes are stacked rings of points closed by a single vertex at each
 * pole.
 */
#include "platform/physics/ShapeTriangles.h"

#include <cmath>

namespace rl {
namespace {
constexpr int kSegments = 8;            // around the axis
constexpr int kRingsPerHemisphere = 3;  // pole to equator

/// Turns a point built along +Y onto the wanted axis without mirroring it.
Vec3 ontoAxis(const Vec3& p, int axis) {
  // Both cases are rotations: +Y goes to +X or +Z, and the negated component keeps the winding. A
  // plain swap of two components would turn the faces inside out.
  if (axis == 0) {
    return {p.y, -p.x, p.z};
  }
  if (axis == 2) {
    return {p.x, -p.z, p.y};
  }
  return p;
}
}  // namespace

void appendBoxTriangles(const Vec3& halfExtents, std::vector<Vec3>& vertices,
                        std::vector<int>& indices) {
  for (int a = 0; a < 3; ++a) {
    for (float s : {1.0f, -1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[a] = s * halfExtents[a];
      u[(a + 1) % 3] = halfExtents[(a + 1) % 3];
      // The sign on v reverses the winding for the negative face, since u cross v must point along
      // n. For a = 0 and s = 1, Y cross Z gives +X; with s = -1 it gives -X.
      v[(a + 2) % 3] = s * halfExtents[(a + 2) % 3];
      const int base = static_cast<int>(vertices.size());
      vertices.push_back(n - u - v);
      vertices.push_back(n + u - v);
      vertices.push_back(n + u + v);
      vertices.push_back(n - u + v);
      for (int i : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(base + i);
      }
    }
  }
}

void appendRoundTriangles(float radius, float halfLength, int axis, std::vector<Vec3>& vertices,
                          std::vector<int>& indices) {
  // Rings from bottom to top; the equator ring appears twice for a capsule (its two ends
  // of the straight middle) and once for a sphere.
  struct Ring {
    float latitude;  // radians
    float offset;    // along the axis
  };
  std::vector<Ring> rings;
  const float step = 1.5707963f / kRingsPerHemisphere;
  // Latitudes -60, -30 and 0 degrees; the pole itself is left out because a whole ring there would
  // collapse to one point.
  for (int k = 1; k <= kRingsPerHemisphere; ++k) {
    rings.push_back({-1.5707963f + k * step, -halfLength});
  }
  // A capsule starts again at the equator, giving 6 rings; a sphere starts one step above it,
  // giving 5, as a second equator would add triangles of no area.
  for (int k = halfLength > 0 ? 0 : 1; k < kRingsPerHemisphere; ++k) {
    rings.push_back({k * step, halfLength});
  }

  const int base = static_cast<int>(vertices.size());
  const int south = base;
  vertices.push_back(ontoAxis({0, -radius - halfLength, 0}, axis));
  for (const Ring& ring : rings) {
    for (int j = 0; j < kSegments; ++j) {
      const float theta = 6.2831853f * static_cast<float>(j) / kSegments;
      const Vec3 p{radius * std::cos(ring.latitude) * std::cos(theta),
                   radius * std::sin(ring.latitude) + ring.offset,
                   radius * std::cos(ring.latitude) * std::sin(theta)};
      vertices.push_back(ontoAxis(p, axis));
    }
  }
  const int north = static_cast<int>(vertices.size());
  vertices.push_back(ontoAxis({0, radius + halfLength, 0}, axis));

  // The 1 skips the south pole, and the modulo joins the last segment to the first: j = 8 gives
  // the same vertex as j = 0.
  auto ringVertex = [&](int ring, int j) { return base + 1 + ring * kSegments + (j % kSegments); };
  const int ringCount = static_cast<int>(rings.size());
  for (int j = 0; j < kSegments; ++j) {
    indices.insert(indices.end(), {south, ringVertex(0, j), ringVertex(0, j + 1)});
    for (int r = 0; r + 1 < ringCount; ++r) {
      indices.insert(indices.end(), {ringVertex(r, j), ringVertex(r + 1, j), ringVertex(r, j + 1)});
      indices.insert(indices.end(),
                     {ringVertex(r, j + 1), ringVertex(r + 1, j), ringVertex(r + 1, j + 1)});
    }
    indices.insert(indices.end(),
                   {ringVertex(ringCount - 1, j), north, ringVertex(ringCount - 1, j + 1)});
  }
}

}  // namespace rl
