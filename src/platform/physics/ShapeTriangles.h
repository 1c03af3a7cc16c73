#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace rl {

// Coarse triangle lists of the primitive shapes, outward faces counter-clockwise
// (cross(b - a, c - a) points out), for the navigation bake and for debug views.

/// A box of the given half extents around the origin: 12 triangles.
void appendBoxTriangles(const Vec3& halfExtents, std::vector<Vec3>& vertices,
                        std::vector<int>& indices);

/// A sphere (halfLength 0) or capsule of `radius` whose straight middle runs from
/// -halfLength to +halfLength along `axis` (0 X, 1 Y, 2 Z).
void appendRoundTriangles(float radius, float halfLength, int axis, std::vector<Vec3>& vertices,
                          std::vector<int>& indices);

}  // namespace rl
