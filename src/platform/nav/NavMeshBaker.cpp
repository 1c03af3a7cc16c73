#include "platform/nav/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace rl {

namespace {

// Polygon flag every walkable polygon carries; queries include it.
constexpr unsigned short kWalkableFlag = 1;

// Shape of the polygons: up to six corners, edges no longer than this many cells (long
// thin polygons make poor paths), contours kept within this many cells of the voxels.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kEdgeMaxLengthMetres = 12.0f;
constexpr float kEdgeMaxError = 1.3f;
// Islands smaller than this many cells squared are dropped; regions below the merge size
// are folded into neighbours.
constexpr int kRegionMinSide = 8;
constexpr int kRegionMergeSide = 20;
// Height detail: samples every this many cells, kept within this many cell heights.
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;

/// Sends Recast's complaints to the engine log: errors as warnings (the bake step failed),
/// its own warnings as debug lines (detail-mesh repairs it makes and recovers from).
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string_view text(msg, static_cast<size_t>(len));
    if (category == RC_LOG_ERROR) {
      Log::warning("navigation bake: {}", text);
    } else if (category == RC_LOG_WARNING) {
      Log::debug("navigation bake: {}", text);
    }
  }
};

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

rcConfig configFor(const NavMeshSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(kEdgeMaxLengthMetres / s.cellSize);
  cfg.maxSimplificationError = kEdgeMaxError;
  cfg.minRegionArea = kRegionMinSide * kRegionMinSide;
  cfg.mergeRegionArea = kRegionMergeSide * kRegionMergeSide;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
  cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

/// Walkable or not per triangle, by the steepness of its face. Either winding counts, since
/// colliders and imported models do not agree on one; where a downward face is the
/// underside of something solid, the headroom filter removes it again.
std::vector<unsigned char> walkableAreas(const NavMeshInput& input, float slopeDegrees) {
  const float minUp = std::cos(glm::radians(slopeDegrees));
  std::vector<unsigned char> areas(static_cast<size_t>(input.triangleCount()), RC_NULL_AREA);
  for (size_t t = 0; t < areas.size(); ++t) {
    const Vec3& a = input.vertices[static_cast<size_t>(input.indices[t * 3])];
    const Vec3& b = input.vertices[static_cast<size_t>(input.indices[t * 3 + 1])];
    const Vec3& c = input.vertices[static_cast<size_t>(input.indices[t * 3 + 2])];
    const Vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length > 0 && std::abs(normal.y) / length > minUp) {
      areas[t] = RC_WALKABLE_AREA;
    }
  }
  return areas;
}

NavMeshBake failed(std::string problem) {
  NavMeshBake out;
  out.problem = std::move(problem);
  return out;
}

}  // namespace

NavMeshBake bakeNavMesh(const NavMeshInput& input, const NavMeshSettings& settings) {
  const int nverts = static_cast<int>(input.vertices.size());
  const int ntris = input.triangleCount();
  if (ntris == 0) {
    return failed("no triangles");
  }
  const float* verts = &input.vertices[0].x;
  const int* tris = input.indices.data();

  float bmin[3];
  float bmax[3];
  rcCalcBounds(verts, nverts, bmin, bmax);
  rcConfig cfg = configFor(settings, bmin, bmax);
  // A solo tile stores cell coordinates in 16 bits.
  if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 0xfffe || cfg.height > 0xfffe) {
    return failed("the level is too large for the navigation cell size");
  }

  BakeContext ctx;

  // Voxelise: every triangle fills the columns it covers; gentle ones are walkable.
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return failed("out of memory for the height field");
  }
  const std::vector<unsigned char> areas = walkableAreas(input, settings.agentSlope);
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    return failed("could not voxelise the triangles");
  }

  // Keep only what the character can stand on: steps it can climb, no ledges, headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // Open space above the ground, shrunk by the character's radius, cut into regions.
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return failed("could not build the open-space field");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return failed("could not divide the walkable area into regions");
  }

  // Region outlines become convex polygons, with height detail for uneven ground.
  std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failed("could not trace the region outlines");
  }
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    return failed("could not build the polygons");
  }
  if (pmesh->npolys == 0) {
    return failed("nothing walkable for the character");
  }
  if (pmesh->nverts >= 0xffff) {
    return failed("too many polygon corners for one tile");
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    return failed("could not build the height detail");
  }
  chf.reset();
  contours.reset();

  // Walkable polygons get the flag the queries look for.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    return failed("could not pack the navigation mesh");
  }
  NavMeshBake out;
  out.data.assign(data, data + size);
  out.polygonCount = pmesh->npolys;
  dtFree(data);
  return out;
}

}  // namespace rl
