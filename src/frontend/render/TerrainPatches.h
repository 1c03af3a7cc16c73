#pragma once

#include <cstdint>
#include <vector>

#include "frontend/render/Frustum.h"
#include "platform/render/Mesh.h"

namespace rl {

/// A ground mesh's triangles grouped by where they lie, so a view draws only the patches
/// it sees: wide ground is mostly behind the viewer or outside the sun's shadow box, and
/// every triangle sent costs a software renderer as much to set up as to skip.
struct TerrainPatches {
  struct Patch {
    /// First index and index count in `indices`.
    uint32_t first = 0;
    uint32_t count = 0;
    /// Round the patch's own triangles, in the mesh's space.
    Bounds bounds;
  };

  /// Every triangle of the mesh's first submesh once, each patch's run contiguous.
  std::vector<uint32_t> indices;
  /// Squares that hold triangles, row by row along Z, then along X.
  std::vector<Patch> patches;

  /// Cuts the mesh's extent on X and Z into `across` × `across` squares (at least one)
  /// and files each triangle under the square its centre lies in. Indices past the
  /// vertex list are left out.
  static TerrainPatches of(const Mesh& mesh, int across);

  /// First index and index count of a stretch of `indices` to draw.
  struct Run {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  /// Into `out`: the runs of the patches `seen` (in the patches' space) may show, patches
  /// that follow one another in `indices` merged into one run.
  static void seenRuns(const std::vector<Patch>& patches, const Frustum& seen,
                       std::vector<Run>& out);
};

}  // namespace rl
