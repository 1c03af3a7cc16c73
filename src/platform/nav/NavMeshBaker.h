#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMeshSettings.h"

namespace rl {

/// World-space triangles a navigation mesh is baked from: three indices per triangle into
/// `vertices`. Faces count as walkable by their slope whichever way they wind.
struct NavMeshInput {
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// A baked navigation mesh: the tile data Detour loads (empty when nothing could be
/// baked, with the reason in `problem`).
struct NavMeshBake {
  std::vector<unsigned char> data;
  int polygonCount = 0;
  std::string problem;
};

/// Bakes a single-tile navigation mesh from the triangles: voxelises them, keeps the
/// surfaces the character fits on and turns those into walkable polygons. Runs at scene
/// load; takes from milliseconds (a yard) to seconds (a whole valley at 0.2 m cells).
NavMeshBake bakeNavMesh(const NavMeshInput& input, const NavMeshSettings& settings);

}  // namespace rl
